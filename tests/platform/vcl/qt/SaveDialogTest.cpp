// The save dialog as the save-dialog component runs it: its settings, the chosen path
// that comes back, a cancel, and the current directory left where it was.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <filesystem>
#include <memory>

#include "StartedWindow.h"
#include "platform/vcl/qt/SaveDialog.h"

namespace fs = std::filesystem;

class SaveDialogTest : public QObject {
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

  void init() { started_ = std::make_unique<StartedWindow>(); }
  void cleanup() { started_.reset(); }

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

  // The user picks the second type in the dialog's own list and names the file without
  // an extension: the name gets the type's, and the component reads the type back.
  void theSecondTypeIsThePdfAndItsExtensionFollows() {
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
      QTest::keyClick(types, Qt::Key_Down);
      dialog->setDirectory(QString::fromStdString(folder.string()));
      dialog->selectFile(QStringLiteral("копия"));
      if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
        buttons->button(QDialogButtonBox::Save)->click();
    });
    QVERIFY(save.Execute());
    QVERIFY(answer.Seen());
    QCOMPARE(save.FilterIndex, 2);
    QCOMPARE(QString::fromStdString(save.FileName),
             QString::fromStdString((folder / "копия.pdf").string()));
  }

  // The third type, two steps down the list: the Word document, its extension with it.
  void theThirdTypeIsTheWordDocumentAndItsExtensionFollows() {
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
      QTest::keyClick(types, Qt::Key_Down);
      QTest::keyClick(types, Qt::Key_Down);
      dialog->setDirectory(QString::fromStdString(folder.string()));
      dialog->selectFile(QStringLiteral("копия"));
      if (auto* buttons = dialog->findChild<QDialogButtonBox*>())
        buttons->button(QDialogButtonBox::Save)->click();
    });
    QVERIFY(save.Execute());
    QVERIFY(answer.Seen());
    QCOMPARE(save.FilterIndex, 3);
    QCOMPARE(QString::fromStdString(save.FileName),
             QString::fromStdString((folder / "копия.docx").string()));
  }

  void aCancelReturnsNoFile() {
    TSaveDialog& save = *started_->Form().SaveDialog1;
    save.FileName = "Курсовая";
    WhenModalShows answer([](QWidget& modal) { modal.close(); });
    QVERIFY(!save.Execute());
    QVERIFY(answer.Seen());
    QCOMPARE(save.FileName, std::string("Курсовая"));
  }

 private:
  std::unique_ptr<StartedWindow> started_;
};

QTEST_MAIN(SaveDialogTest)

#include "SaveDialogTest.moc"
