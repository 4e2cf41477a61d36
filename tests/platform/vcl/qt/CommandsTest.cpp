// The commands as the user starts them: a real click on "Создать", a save of a long work
// name in every type through the real dialog, and a failure ending in the real error box.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>

#include "StartedWindow.h"
#include "platform/rtl/Cp1251.h"
#include "support/StandIn.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

// The stand-in browser as the one the program finds, printing every page it is served.
struct StandInPrinter {
  const testing_support::TempDir records;
  const testing_support::ScopedEnvironment browser{"ZORBAL_BROWSER",
                                                   testing_support::StandInBrowser()};
  const testing_support::ScopedEnvironment mode{"ZORBAL_STANDIN", "pdf"};
  const testing_support::ScopedEnvironment recording{"ZORBAL_STANDIN_RECORD",
                                                     records.file("record.txt")};
};

class CommandsTest : public StartedWindowTest {
  Q_OBJECT

 private slots:
  void aClickOnCreateWritesTheWorkFileAndShowsIt() {
    auto* heading = started_->Find<QLineEdit>("Edit10");
    TypeText(heading, QStringLiteral("Курсовая работа"));
    QTest::mouseClick(started_->Find<QPushButton>("Button3"), Qt::LeftButton);

    const fs::path work = started_->Folders().Work() / "temp.html";
    QVERIFY(fs::exists(work));
    // What was typed reaches the document, in its code page.
    const std::string document = testing_support::ReadBytes(work);
    QVERIFY(document.find(Utf8ToCp1251Html("Курсовая работа")) != std::string::npos);
    QCOMPARE(started_->Platform().shellOpens, std::vector<std::string>{"temp.html"});
    QVERIFY(started_->Find<QPushButton>("Button4")->isEnabled());
    QVERIFY(started_->Find<QPushButton>("Button5")->isEnabled());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  // The print button: the page as a PDF beside the working file (by the stand-in
  // browser), handed to the desktop's opener to show.
  void aClickOnPrintWritesThePdfBesideTheWorkFileAndShowsIt() {
    const StandInPrinter printer;
    QTest::mouseClick(started_->Find<QPushButton>("Button3"), Qt::LeftButton);
    QTest::mouseClick(started_->Find<QPushButton>("Button5"), Qt::LeftButton);

    const fs::path pdf = started_->Folders().Work() / "temp.pdf";
    QVERIFY(fs::exists(pdf));
    QCOMPARE(testing_support::ReadBytes(pdf).rfind("%PDF-", 0), std::size_t{0});
    QCOMPARE(started_->Platform().shellOpens, (std::vector<std::string>{"temp.html", "temp.pdf"}));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  // A work name of 140 Russian letters, past what a Linux file name holds with an
  // extension: the student takes the name the dialog proposes, picks a type and saves,
  // and the copy is there under that name with the type's extension.
  void aLongWorkNameSavesInEveryTypeUnderTheProposedName_data() {
    QTest::addColumn<int>("stepsDown");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("begins");
    QTest::newRow("HTML") << 0 << QStringLiteral(".html") << QByteArray("<!DOCTYPE");
    QTest::newRow("PDF") << 1 << QStringLiteral(".pdf") << QByteArray("%PDF-");
    QTest::newRow("Word") << 2 << QStringLiteral(".docx") << QByteArray("PK");
  }
  void aLongWorkNameSavesInEveryTypeUnderTheProposedName() {
    QFETCH(int, stepsDown);
    QFETCH(QString, extension);
    QFETCH(QByteArray, begins);
    const StandInPrinter printer;
    const QString workName = QString(140, QChar(u'ф'));
    TypeText(started_->Find<QLineEdit>("Edit7"), workName);
    QTest::mouseClick(started_->Find<QPushButton>("Button3"), Qt::LeftButton);

    QString proposal, failure;
    std::unique_ptr<WhenModalShows> errorBox;
    WhenModalShows answer([&](QWidget& modal) {
      auto* dialog = qobject_cast<QFileDialog*>(&modal);
      auto* name = modal.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      auto* types = modal.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      auto* buttons = modal.findChild<QDialogButtonBox*>();
      if (!dialog || !name || !types || !buttons) {
        modal.close();
        return;
      }
      proposal = name->text();
      for (int step = 0; step < stepsDown; ++step) QTest::keyClick(types, Qt::Key_Down);
      // Whatever box the save ends in is read and closed, so that the test goes on.
      errorBox = std::make_unique<WhenModalShows>([&](QWidget& next) {
        failure = qobject_cast<QMessageBox*>(&next) ? qobject_cast<QMessageBox*>(&next)->text()
                                                    : next.windowTitle();
        next.close();
      });
      buttons->button(QDialogButtonBox::Save)->click();
      // A dialog that refused the name is left with a cancel.
      if (dialog->isVisible()) dialog->reject();
    });
    QTest::mouseClick(started_->Find<QPushButton>("Button4"), Qt::LeftButton);

    QVERIFY(answer.Seen());
    QCOMPARE(failure, QString());
    // The longest head of the name that a file name holds with ".html" or ".docx".
    QCOMPARE(proposal, workName.left(125));
    const std::string saved = (proposal + extension).toStdString();
    QVERIFY(saved.size() <= 255);
    const fs::path copy = started_->Folders().Work() / saved;
    QVERIFY(fs::exists(copy));
    QVERIFY(QByteArray::fromStdString(testing_support::ReadBytes(copy)).startsWith(begins));
  }

  // The working file's name taken by a folder: the command fails, the box tells it.
  void aFailureShowsTheErrorBoxOverTheWindow() {
    fs::create_directory(started_->Folders().Work() / "temp.html");
    auto* create = started_->Find<QPushButton>("Button3");
    // A held mouse capture must not outlive the failure.
    create->grabMouse();

    struct Seen {
      bool isMessageBox = false;
      QMessageBox::Icon icon = QMessageBox::NoIcon;
      QString caption, text;
      QMessageBox::StandardButtons buttons;
      Qt::WindowModality modality = Qt::NonModal;
      QWidget* owner = nullptr;
      QWidget* mouseGrabber = nullptr;
      Qt::WindowFlags flags;
      int width = 0;
    } seen;
    WhenModalShows answer([&seen](QWidget& modal) {
      auto* box = qobject_cast<QMessageBox*>(&modal);
      seen.isMessageBox = box != nullptr;
      seen.mouseGrabber = QWidget::mouseGrabber();
      if (!box) {
        modal.close();
        return;
      }
      seen.icon = box->icon();
      seen.caption = box->windowTitle();
      seen.text = box->text();
      seen.buttons = box->standardButtons();
      seen.modality = box->windowModality();
      seen.owner = box->parentWidget();
      seen.flags = box->windowFlags();
      seen.width = box->width();
      box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(create, Qt::LeftButton);

    QVERIFY(answer.Seen());
    QVERIFY(seen.isMessageBox);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.caption, QStringLiteral("Zorbal v. 1.3."));
    QCOMPARE(seen.text, QStringLiteral("File access denied."));
    QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QCOMPARE(seen.owner, &started_->Window());
    QCOMPARE(seen.mouseGrabber, nullptr);
    // A dialog to the window manager, with no minimise or maximise box, and wide enough
    // for its whole caption beside the frame's icon and close box.
    QCOMPARE(seen.flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(!(seen.flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(seen.flags & Qt::WindowMaximizeButtonHint));
    QVERIFY2(seen.width >= QtPlatform::ErrorBoxMinimumWidth(seen.caption),
             qPrintable(QString::number(seen.width)));
    // The command ended at the failure; the window is still there to use.
    QVERIFY(!started_->Find<QPushButton>("Button4")->isEnabled());
    QVERIFY(started_->Platform().shellOpens.empty());
    QVERIFY(started_->Window().isVisible());
  }
};

QTEST_MAIN(CommandsTest)

#include "CommandsTest.moc"
