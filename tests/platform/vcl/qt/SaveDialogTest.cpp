// The save dialog as the save-dialog component runs it: its settings, the chosen path
// that comes back, a cancel, the current directory left where it was, the places of its
// side bar, its columns, its check of the chosen name and the folder it remembers between
// saves.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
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
  // name column. Every column shows its texts whole for each of the dialog's types, and
  // in Russian though the test runs under LANG=C; together they fit in the dialog without
  // scrolling sideways.
  void everyColumnShowsItsTextsWholeInRussian() {
    const fs::path work = started_->Folders().Work();
    fs::create_directory(work / "Курсовые");
    for (const char* name : {"Титульный лист.html", "Титульный лист.pdf", "Титульный лист.docx"})
      std::ofstream(work / name) << std::string(2500, 'x');

    QFileDialog::ViewMode mode = QFileDialog::List;
    int nameColumn = 0, nameNeeds = 0, columns = 0, room = 0;
    QStringList cut, unshown;
    QList<QStringList> rows;
    WhenModalShows answer([&](QWidget& modal) {
      auto* dialog = qobject_cast<QFileDialog*>(&modal);
      auto* files = modal.findChild<QTreeView*>(QStringLiteral("treeView"));
      if (!dialog || !files) {
        modal.close();
        return;
      }
      mode = dialog->viewMode();
      QHeaderView* header = files->header();
      // What the tree view's rows need (the view's own measure, public in its base).
      const QAbstractItemView* view = files;
      nameColumn = header->sectionSize(0);
      nameNeeds = files->fontMetrics().horizontalAdvance(
                      QStringLiteral("Титульный лист курсовой работы по физике.html")) +
                  files->iconSize().width();
      columns = header->length();
      room = files->viewport()->width();
      for (const QString& type : dialog->nameFilters()) {
        dialog->selectNameFilter(type);
        // The folder and the one file of the type, once the model has read the folder and
        // applied the type.
        const QString pattern = type.section(QLatin1Char('('), -1).chopped(1);  // "*.pdf"
        const auto shown = [files] { return files->model()->rowCount(files->rootIndex()); };
        const auto onlyThisType = [&] {
          if (shown() != 2) return false;
          for (int row = 0; row < 2; ++row) {
            const QString name =
                files->model()->index(row, 0, files->rootIndex()).data().toString();
            if (name != QStringLiteral("Курсовые") && !name.endsWith(pattern.mid(1))) return false;
          }
          return true;
        };
        if (!QTest::qWaitFor(onlyThisType)) unshown << type;
        QList<QStringList> ofType;
        for (int row = 0; row < shown(); ++row) {
          QStringList texts;
          for (int column = 0; column < header->count(); ++column)
            texts << files->model()->index(row, column, files->rootIndex()).data().toString();
          ofType << texts;
        }
        // By name: the model may not have sorted a folder it has just read.
        std::sort(ofType.begin(), ofType.end());
        rows << ofType;
        for (int column = 0; column < header->count(); ++column) {
          const int needs =
              std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
          if (needs > header->sectionSize(column))
            cut << QStringLiteral("%1: column %2, %3 > %4")
                       .arg(type)
                       .arg(column)
                       .arg(needs)
                       .arg(header->sectionSize(column));
        }
      }
      modal.close();
    });
    QVERIFY(!started_->Form().SaveDialog1->Execute());
    QVERIFY(answer.Seen());
    QCOMPARE(mode, QFileDialog::Detail);
    QCOMPARE(unshown, QStringList{});
    QCOMPARE(cut, QStringList{});
    QVERIFY2(nameColumn >= nameNeeds,
             qPrintable(QStringLiteral("%1 < %2").arg(nameColumn).arg(nameNeeds)));
    QVERIFY2(columns <= room, qPrintable(QStringLiteral("%1 > %2").arg(columns).arg(room)));

    // Name, size, type and date, the folder first, then the file of each type.
    const QString size = QStringLiteral("2,44 кБ");
    const QList<QStringList> expected = {
        {"Курсовые", "", "Папка"}, {"Титульный лист.html", size, "Документ HTML"},
        {"Курсовые", "", "Папка"}, {"Титульный лист.pdf", size, "Документ PDF"},
        {"Курсовые", "", "Папка"}, {"Титульный лист.docx", size, "Документ Microsoft Word"},
    };
    const QRegularExpression date(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"));
    QCOMPARE(rows.size(), expected.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
      QCOMPARE(rows[row].mid(0, 3), expected[row]);
      QVERIFY2(date.match(rows[row].value(3)).hasMatch(), qPrintable(rows[row].value(3)));
    }
  }

  // The dialog's own check of the chosen name, before it closes: a name the file system
  // cannot take keeps it open with a message that says why.
  void aNameTheFileSystemCannotTakeKeepsTheDialogOpen_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // a part of it; empty: the dialog closes
    QTest::addColumn<QString>("saved");    // under the working folder
    const QString letters125 = QString(125, QChar(u'я'));
    QTest::newRow("255 bytes with the extension")
        << letters125 << QString() << letters125 + ".html";
    QTest::newRow("a byte more") << letters125 + "a" << QStringLiteral("слишком длинное")
                                 << QString();
    QTest::newRow("a long name of its own extension")
        << QString(126, QChar(u'я')) + ".pdf" << QStringLiteral("слишком длинное") << QString();
    QTest::newRow("a slash in the name")
        << QStringLiteral("Лабораторная 1/2") << QStringLiteral("знак «/»") << QString();
    QTest::newRow("a folder named before the name")
        << QStringLiteral("копии/копия") << QString() << QStringLiteral("копии/копия.html");
  }
  void aNameTheFileSystemCannotTakeKeepsTheDialogOpen() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, saved);
    const fs::path work = started_->Folders().Work();
    fs::create_directory(work / "копии");
    struct Seen {
      QString boxText, boxCaption, dialogCaption;
      bool openAfter = false;
    } seen;
    WhenModalShows answer([&](QWidget& modal) {
      auto* dialog = qobject_cast<QFileDialog*>(&modal);
      auto* name = modal.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      auto* buttons = modal.findChild<QDialogButtonBox*>();
      if (!dialog || !name || !buttons) {
        modal.close();
        return;
      }
      seen.dialogCaption = dialog->windowTitle();
      name->setText(typed);
      WhenModalShows box([&](QWidget& inner) {
        if (auto* shown = qobject_cast<QMessageBox*>(&inner)) {
          seen.boxText = shown->text();
          seen.boxCaption = shown->windowTitle();
        }
        inner.close();
      });
      buttons->button(QDialogButtonBox::Save)->click();
      seen.openAfter = dialog->isVisible();
      if (seen.openAfter) dialog->reject();
    });
    TSaveDialog& save = *started_->Form().SaveDialog1;
    save.FileName = "Курсовая";
    const bool confirmed = save.Execute();

    QVERIFY(answer.Seen());
    if (message.isEmpty()) {
      QCOMPARE(seen.boxText, QString());
      QVERIFY(confirmed);
      QCOMPARE(QString::fromStdString(save.FileName),
               QString::fromStdString((work / saved.toStdString()).string()));
    } else {
      QVERIFY2(seen.boxText.contains(message), qPrintable(seen.boxText));
      QCOMPARE(seen.boxCaption, seen.dialogCaption);
      QVERIFY(seen.openAfter);
      QVERIFY(!confirmed);
    }
  }

  // A long work name is proposed cut at a letter, so that with the extension of any
  // type the student picks the name takes a Linux file name's 255 bytes at most.
  void aLongProposalIsCutToWhatAFileNameHolds() {
    const QString letters140 = QString(140, QChar(u'ж'));
    QString proposal;
    WhenModalShows answer([&](QWidget& modal) {
      if (auto* name = modal.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        proposal = name->text();
      modal.close();
    });
    TSaveDialog& save = *started_->Form().SaveDialog1;
    save.FileName = letters140.toStdString();
    QVERIFY(!save.Execute());
    QVERIFY(answer.Seen());
    // ".html" and ".docx" are the longest: 125 two-byte letters and 5 bytes.
    QCOMPARE(proposal, letters140.left(125));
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
