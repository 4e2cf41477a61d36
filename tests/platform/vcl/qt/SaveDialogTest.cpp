// The save dialog as the save-dialog component runs it: its settings, the chosen path
// that comes back, a cancel, the current directory left where it was, the places of its
// side bar, its columns and the folder it remembers between saves.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <memory>

#include "StartedWindow.h"
#include "platform/vcl/qt/SaveDialog.h"

namespace fs = std::filesystem;

class SaveDialogTest : public StartedWindowTest {
  Q_OBJECT

 private slots:
  void filtersBecomeQtNameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("nameFilters");
    QTest::newRow("the form's") << "HTML документ|*.html" << QStringList{"HTML документ (*.html)"};
    QTest::newRow("two entries, two patterns")
        << "Pages|*.html;*.htm|All|*.*" << QStringList{"Pages (*.html *.htm)", "All (*.*)"};
    QTest::newRow("none") << "" << QStringList{};
    QTest::newRow("a description without patterns") << "Pages" << QStringList{};
  }

  void filtersBecomeQtNameFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, nameFilters);
    QCOMPARE(QtNameFilters(filter.toStdString()), nameFilters);
  }

  void theDialogSavesWhereTheUserChoseAndMovesNoCurrentDirectory() {
    const fs::path elsewhere = started_->Folders().Root().path() / "копии";
    fs::create_directory(elsewhere);
    const QString before = QDir::currentPath();
    TSaveDialog& save = *started_->Form().SaveDialog1;
    save.FileName = "Курсовая";

    struct Seen {
      bool isFileDialog = false;
      QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
      QStringList nameFilters;
      QString chosenFilter, suffix, proposal;
      bool asksBeforeReplacing = true;
      Qt::WindowModality modality = Qt::NonModal;
      QWidget* owner = nullptr;
      QRect place, screen;
    } seen;
    WhenModalShows answer([&](QWidget& modal) {
      auto* dialog = qobject_cast<QFileDialog*>(&modal);
      seen.isFileDialog = dialog != nullptr;
      if (!dialog) {
        modal.close();
        return;
      }
      seen.mode = dialog->acceptMode();
      seen.nameFilters = dialog->nameFilters();
      seen.chosenFilter = dialog->selectedNameFilter();
      seen.suffix = dialog->defaultSuffix();
      if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        seen.proposal = name->text();
      seen.asksBeforeReplacing = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
      seen.modality = dialog->windowModality();
      seen.owner = dialog->parentWidget();
      seen.place = dialog->frameGeometry();
      seen.screen = dialog->screen()->availableGeometry();
      // The user goes to another folder and names the copy there, without an extension.
      dialog->setDirectory(QString::fromStdString(elsewhere.string()));
      dialog->selectFile(QStringLiteral("копия"));
      if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
        buttons->button(QDialogButtonBox::Save)->click();
    });
    const bool confirmed = save.Execute();

    QVERIFY(answer.Seen());
    QVERIFY(seen.isFileDialog);
    QCOMPARE(seen.mode, QFileDialog::AcceptSave);
    QCOMPARE(seen.nameFilters,
             (QStringList{"HTML документ (*.html)", "PDF документ (A4, для печати) (*.pdf)",
                          "Документ Word (*.docx)"}));
    QCOMPARE(seen.chosenFilter, QStringLiteral("HTML документ (*.html)"));
    QCOMPARE(seen.suffix, QStringLiteral("html"));
    QCOMPARE(seen.proposal, QStringLiteral("Курсовая"));
    QVERIFY(!seen.asksBeforeReplacing);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.owner, &started_->Window());
    // Centred across the screen, one third of the spare height above it (a pixel of rounding).
    QVERIFY(qAbs(seen.place.center().x() - seen.screen.center().x()) <= 1);
    QVERIFY(qAbs(2 * (seen.place.top() - seen.screen.top()) -
                 (seen.screen.bottom() - seen.place.bottom())) <= 2);

    QVERIFY(confirmed);
    QCOMPARE(save.FileName, (elsewhere / "копия.html").string());
    QCOMPARE(save.FilterIndex, 1);
    QCOMPARE(QDir::currentPath(), before);
  }

  // The user picks a type in the dialog's own list and names the file without an
  // extension: the name gets the type's, and the component reads the type back.
  void theChosenTypeAndItsExtensionFollow_data() {
    QTest::addColumn<int>("stepsDown");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("PDF, one step down") << 1 << 2 << QStringLiteral("копия.pdf");
    QTest::newRow("Word, two steps down") << 2 << 3 << QStringLiteral("копия.docx");
  }
  void theChosenTypeAndItsExtensionFollow() {
    QFETCH(int, stepsDown);
    QFETCH(int, index);
    QFETCH(QString, name);
    TSaveDialog& save = *started_->Form().SaveDialog1;
    save.FileName = "Курсовая";
    save.FilterIndex = 1;
    const fs::path folder = started_->Folders().Root().path();
    WhenModalShows answer([&](QWidget& modal) {
      auto* dialog = qobject_cast<QFileDialog*>(&modal);
      auto* types =
          dialog ? dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")) : nullptr;
      if (!types) {
        modal.close();
        return;
      }
      // As the user does it: the arrow key on the type list moves to the next type.
      for (int step = 0; step < stepsDown; ++step) QTest::keyClick(types, Qt::Key_Down);
      dialog->setDirectory(QString::fromStdString(folder.string()));
      dialog->selectFile(QStringLiteral("копия"));
      if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
        buttons->button(QDialogButtonBox::Save)->click();
    });
    QVERIFY(save.Execute());
    QVERIFY(answer.Seen());
    QCOMPARE(save.FilterIndex, index);
    QCOMPARE(QString::fromStdString(save.FileName),
             QString::fromStdString((folder / name.toStdString()).string()));
  }

  // The XDG user folders by the names the desktop gave them (Russian here), after the
  // home folder, and the working folder last; a folder the desktop names but that is
  // missing (Downloads), or that is the home folder (Desktop), is not listed.
  void theSideBarHasTheUsersPlaces() {
    const fs::path home = started_->Folders().Root().path() / "дом";
    fs::create_directories(home / "Мои документы");
    std::ofstream(started_->Folders().Root().path() / "config" / "user-dirs.dirs")
        << "XDG_DOCUMENTS_DIR=\"$HOME/Мои документы\"\n"
        << "XDG_DESKTOP_DIR=\"$HOME/\"\n"
        << "XDG_DOWNLOAD_DIR=\"$HOME/Загрузки\"\n";
    const testing_support::ScopedEnvironment homeEnv("HOME", home.string());
    const auto url = [](const fs::path& path) {
      return QUrl::fromLocalFile(QString::fromStdString(fs::canonical(path).string()));
    };

    QList<QUrl> places;
    QStringList names;
    QStringList cut;  // the names the side bar shows only in part
    WhenModalShows answer([&](QWidget& modal) {
      if (auto* dialog = qobject_cast<QFileDialog*>(&modal)) places = dialog->sidebarUrls();
      if (auto* sidebar = modal.findChild<QListView*>(QStringLiteral("sidebar"))) {
        for (int row = 0; row < sidebar->model()->rowCount(); ++row) {
          const QModelIndex place = sidebar->model()->index(row, 0);
          names << place.data().toString();
          const int needs =
              sidebar->fontMetrics().horizontalAdvance(names.back()) + sidebar->iconSize().width();
          if (sidebar->visualRect(place).left() + needs > sidebar->viewport()->width())
            cut << names.back();
        }
      }
      modal.close();
    });
    QVERIFY(!started_->Form().SaveDialog1->Execute());
    QVERIFY(answer.Seen());
    QCOMPARE(places, (QList<QUrl>{url(home), url(home / "Мои документы"),
                                  url(started_->Folders().Work())}));
    QCOMPARE(names.value(1), QStringLiteral("Мои документы"));
    QCOMPARE(cut, QStringList{});
  }

  // Names of coursework run long: the detail view shows one of forty letters whole in its
  // name column, and every column fits in the dialog without scrolling sideways.
  void aLongRussianNameFitsItsColumn() {
    int nameColumn = 0, nameNeeds = 0, columns = 0, room = 0;
    QFileDialog::ViewMode mode = QFileDialog::List;
    WhenModalShows answer([&](QWidget& modal) {
      auto* dialog = qobject_cast<QFileDialog*>(&modal);
      auto* files = modal.findChild<QTreeView*>(QStringLiteral("treeView"));
      if (dialog && files) {
        mode = dialog->viewMode();
        nameColumn = files->header()->sectionSize(0);
        nameNeeds = files->fontMetrics().horizontalAdvance(
                        QStringLiteral("Титульный лист курсовой работы по физике.html")) +
                    files->iconSize().width();
        columns = files->header()->length();
        room = files->viewport()->width();
      }
      modal.close();
    });
    QVERIFY(!started_->Form().SaveDialog1->Execute());
    QVERIFY(answer.Seen());
    QCOMPARE(mode, QFileDialog::Detail);
    QVERIFY2(nameColumn >= nameNeeds,
             qPrintable(QStringLiteral("%1 < %2").arg(nameColumn).arg(nameNeeds)));
    QVERIFY2(columns <= room, qPrintable(QStringLiteral("%1 > %2").arg(columns).arg(room)));
  }

  // The first save of a run opens in the working folder; the next opens where the last
  // one went, while that folder is there; a new run starts in the working folder again.
  void theNextSaveOpensWhereTheLastWent() {
    const fs::path copies = started_->Folders().Root().path() / "копии";
    fs::create_directory(copies);
    const auto saveOnce = [&](const fs::path* into) {
      TSaveDialog& save = *started_->Form().SaveDialog1;
      QString opened;
      WhenModalShows answer([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (!dialog) {
          modal.close();
          return;
        }
        opened = dialog->directory().absolutePath();
        if (!into) {
          dialog->reject();
          return;
        }
        dialog->setDirectory(QString::fromStdString(into->string()));
        dialog->selectFile(QStringLiteral("копия"));
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
          buttons->button(QDialogButtonBox::Save)->click();
      });
      save.FileName = "Курсовая";
      save.Execute();
      return opened;
    };
    const auto path = [](const fs::path& folder) {
      return QDir(QString::fromStdString(folder.string())).absolutePath();
    };
    QCOMPARE(saveOnce(&copies), path(started_->Folders().Work()));
    QCOMPARE(saveOnce(nullptr), path(copies));
    // A cancel changes nothing: the save after it opens there again.
    QCOMPARE(saveOnce(nullptr), path(copies));
    fs::remove(copies / "копия.html");
    fs::remove(copies);
    QCOMPARE(saveOnce(nullptr), path(started_->Folders().Work()));

    fs::create_directory(copies);
    saveOnce(&copies);
    started_.reset();
    started_ = std::make_unique<StartedWindow>();
    QCOMPARE(saveOnce(nullptr), path(started_->Folders().Work()));
  }

  void aCancelReturnsNoFile() {
    TSaveDialog& save = *started_->Form().SaveDialog1;
    save.FileName = "Курсовая";
    WhenModalShows answer([](QWidget& modal) { modal.close(); });
    QVERIFY(!save.Execute());
    QVERIFY(answer.Seen());
    QCOMPARE(save.FileName, std::string("Курсовая"));
  }
};

QTEST_MAIN(SaveDialogTest)

#include "SaveDialogTest.moc"
