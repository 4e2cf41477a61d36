// Only Qt-specific code here.
#include "platform/vcl/qt/ControlPeers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/vcl/qt/QtFormWindow.h"

namespace {

QString ToQt(const std::string& text) { return QString::fromStdString(text); }
std::string FromQt(const QString& text) { return text.toStdString(); }

// The parts every kind shares. The widget is a child of the form window, so the window
// may go first (its children go with it) or the peer may; the QPointer tells which.
template <class Widget>
class WidgetPeer : public ControlPeer {
 public:
  WidgetPeer(QtFormWindow& form, const TComponentDesign& design) : widget_(new Widget(&form)) {
    widget_->setObjectName(QString::fromUtf8(design.Name));
    widget_->setGeometry(design.Left, design.Top, design.Width, design.Height);
    widget_->setEnabled(design.Enabled);
    if (design.TabOrder >= 0)
      form.AddToTabOrder(design.TabOrder, widget_);
    else
      widget_->setFocusPolicy(Qt::NoFocus);
    form.PairWithLabelBefore(design, widget_);
  }
  ~WidgetPeer() override { delete widget_.data(); }

  bool Enabled() const override { return widget_->isEnabled(); }
  void SetEnabled(bool enabled) override { widget_->setEnabled(enabled); }
  bool Focused() const override { return widget_->hasFocus(); }
  void SetAccessibleName(const std::string& name) override {
    widget_->setAccessibleName(ToQt(name));
  }

 protected:
  QPointer<Widget> widget_;
};

class LabelPeer : public WidgetPeer<QLabel> {
 public:
  LabelPeer(QtFormWindow& form, const TComponentDesign& design)
      : WidgetPeer(form, design), designedWidth_(design.Width), designedHeight_(design.Height) {
    widget_->setTextFormat(Qt::PlainText);
    widget_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelPeer::SetText(design.Caption);
  }
  std::string Text() const override { return FromQt(widget_->text()); }
  // An auto-sized label: it keeps its designed place and grows to its text, because the
  // font here is wider than the one the widths were measured in.
  void SetText(const std::string& text) override {
    widget_->setText(ToQt(text));
    const QSize needed = widget_->sizeHint();
    widget_->resize(std::max(designedWidth_, needed.width()),
                    std::max(designedHeight_, needed.height()));
  }

 private:
  int designedWidth_;
  int designedHeight_;
};

class EditPeer : public WidgetPeer<QLineEdit> {
 public:
  EditPeer(QtFormWindow& form, const TComponentDesign& design) : WidgetPeer(form, design) {
    // An edit box has no length limit of its own; Qt's default would cut at 32767.
    widget_->setMaxLength(std::numeric_limits<int>::max());
    widget_->setText(ToQt(design.Caption));
  }
  std::string Text() const override { return FromQt(widget_->text()); }
  void SetText(const std::string& text) override { widget_->setText(ToQt(text)); }
};

// Drop-down-list style: not editable. Only the user's choice is reported (activated);
// an index set from code raises nothing.
class ComboBoxPeer : public WidgetPeer<QComboBox> {
 public:
  ComboBoxPeer(QtFormWindow& form, const TComponentDesign& design, ControlEvents& events)
      : WidgetPeer(form, design) {
    widget_->setEditable(false);
    for (const std::string& item : design.Items) widget_->addItem(ToQt(item));
    widget_->setCurrentIndex(-1);
    QObject::connect(widget_, &QComboBox::activated, widget_,
                     [&events](int) { events.UserChanged(); });
  }
  std::string Text() const override { return FromQt(widget_->currentText()); }
  void SetText(const std::string&) override {}  // a list's text is its chosen item
  int ItemIndex() const override { return widget_->currentIndex(); }
  void SetItemIndex(int index) override { widget_->setCurrentIndex(index); }
};

class CheckBoxPeer : public WidgetPeer<QCheckBox> {
 public:
  CheckBoxPeer(QtFormWindow& form, const TComponentDesign& design, ControlEvents& events)
      : WidgetPeer(form, design) {
    // The caption is there, cut off by the designed width: only the box shows.
    widget_->setText(ToQt(design.Caption));
    QObject::connect(widget_, &QCheckBox::clicked, widget_, [&events] { events.UserClicked(); });
  }
  std::string Text() const override { return FromQt(widget_->text()); }
  void SetText(const std::string& text) override { widget_->setText(ToQt(text)); }
  bool Checked() const override { return widget_->isChecked(); }
  void SetChecked(bool checked) override { widget_->setChecked(checked); }
};

// Enter on a focused push button presses it, as on Windows; Space does anyway. Enter
// anywhere else still starts nothing, since no button is the default one.
class EnterPresses final : public QObject {
 public:
  explicit EnterPresses(QPushButton* button) : QObject(button), button_(button) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    button_->click();
    return true;
  }

 private:
  QPushButton* button_;
};

class ButtonPeer : public WidgetPeer<QPushButton> {
 public:
  ButtonPeer(QtFormWindow& form, const TComponentDesign& design, ControlEvents& events)
      : WidgetPeer(form, design) {
    widget_->setText(ToQt(design.Caption));
    // No default button: Enter and Esc in an edit box start no command.
    widget_->setAutoDefault(false);
    widget_->setDefault(false);
    widget_->installEventFilter(new EnterPresses(widget_));
    QObject::connect(widget_, &QPushButton::clicked, widget_, [&events] { events.UserClicked(); });
  }
  std::string Text() const override { return FromQt(widget_->text()); }
  void SetText(const std::string& text) override { widget_->setText(ToQt(text)); }
};

}  // namespace

std::unique_ptr<ControlPeer> MakeQtControlPeer(QtFormWindow& form, const TComponentDesign& design,
                                               ControlEvents& events) {
  switch (design.Kind) {
    case ComponentKind::Label:
      return std::make_unique<LabelPeer>(form, design);
    case ComponentKind::Edit:
      return std::make_unique<EditPeer>(form, design);
    case ComponentKind::ComboBox:
      return std::make_unique<ComboBoxPeer>(form, design, events);
    case ComponentKind::CheckBox:
      return std::make_unique<CheckBoxPeer>(form, design, events);
    case ComponentKind::Button:
      return std::make_unique<ButtonPeer>(form, design, events);
    case ComponentKind::SaveDialog:
      break;
  }
  throw std::invalid_argument(std::string("no widget for component ") + design.Name);
}
