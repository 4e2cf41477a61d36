// Only Qt-specific code here.
#include "platform/vcl/qt/QtFormWindow.h"

#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <algorithm>

#include "platform/vcl/LabelBeside.h"
#include "platform/vcl/qt/DesignedFont.h"

namespace {

// Caption bar with the system menu, close box and minimise box; no maximise box and no
// sizing frame, as the form's single fixed border has.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

}  // namespace

QtFormWindow::QtFormWindow(const TWindowDesign& design, FormEvents& events)
    : QWidget(nullptr, kWindowFlags), events_(events) {
  setWindowTitle(QString::fromUtf8(design.Caption));
  // The designed place is the window's own corner, frame included, as on Windows; the
  // designed size is the client area. move() places a top-level widget by its frame.
  setFixedSize(design.ClientWidth, design.ClientHeight);
  move(design.Left, design.Top);

  // The form is painted in the button face colour, not the window colour.
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  setPalette(colours);
  setAutoFillBackground(true);

  setFont(DesignedFont());
  if (QFile::exists(QStringLiteral(":/zorbal.png")))
    setWindowIcon(QIcon(QStringLiteral(":/zorbal.png")));
}

void QtFormWindow::AddToTabOrder(int tabOrder, QWidget* control) {
  const auto place =
      std::upper_bound(tabOrder_.begin(), tabOrder_.end(), tabOrder,
                       [](int order, const auto& entry) { return order < entry.first; });
  tabOrder_.insert(place, {tabOrder, control});
  // setTabOrder moves its second widget behind its first, so walking the sorted list
  // leaves the whole chain in order whatever order the controls were created in.
  for (std::size_t i = 1; i < tabOrder_.size(); ++i)
    setTabOrder(tabOrder_[i - 1].second, tabOrder_[i].second);
}

void QtFormWindow::PairWithLabelBefore(const TComponentDesign& design, QWidget* control) {
  if (!previousControl_.isNull() && LabelNames(previous_, design)) {
    if (auto* label = qobject_cast<QLabel*>(previousControl_.data())) label->setBuddy(control);
  }
  previous_ = design;
  previousControl_ = control;
}

void QtFormWindow::FocusFirstControl() {
  for (const auto& entry : tabOrder_) {
    QWidget* control = entry.second;
    if (control->isEnabled() && control->isVisibleTo(this) &&
        (control->focusPolicy() & Qt::TabFocus)) {
      control->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void QtFormWindow::closeEvent(QCloseEvent* event) {
  if (events_.CloseQueryRequested())
    event->accept();
  else
    event->ignore();
}

QtFormPeer::QtFormPeer(const TWindowDesign& design, FormEvents& events)
    : window_(std::make_unique<QtFormWindow>(design, events)) {}

QtFormPeer::~QtFormPeer() = default;

std::string QtFormPeer::Caption() const { return window_->windowTitle().toStdString(); }
