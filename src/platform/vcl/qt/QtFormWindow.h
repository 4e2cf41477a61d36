#pragma once
// The main window and its peer: a fixed-size top-level widget whose client area is the
// designed one, and whose every close (close box, Alt+F4, session end) asks the form.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "platform/vcl/Design.h"
#include "platform/vcl/Peers.h"

class QCloseEvent;

class QtFormWindow : public QWidget {
 public:
  QtFormWindow(const TWindowDesign& design, FormEvents& events);

  // The controls in their designed tab order; Qt skips the disabled ones and the
  // labels (which take no focus) by itself.
  void AddToTabOrder(int tabOrder, QWidget* control);
  // Called for each control as it is made, in the design's order: a label made right
  // before the control it stands beside becomes that control's buddy, which is how Qt's
  // accessibility names an edit box or a list (LabelBeside.h).
  void PairWithLabelBefore(const TComponentDesign& design, QWidget* control);
  // Gives the focus to the first control in tab order that can take it. Qt's own choice
  // on activation is the first one in its chain after the window, which is the first one
  // created, not the first one in tab order.
  void FocusFirstControl();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  FormEvents& events_;
  std::vector<std::pair<int, QWidget*>> tabOrder_;
  TComponentDesign previous_{};
  QPointer<QWidget> previousControl_;
};

class QtFormPeer : public FormPeer {
 public:
  QtFormPeer(const TWindowDesign& design, FormEvents& events);
  ~QtFormPeer() override;

  std::string Caption() const override;
  QtFormWindow& Window() const { return *window_; }

 private:
  std::unique_ptr<QtFormWindow> window_;
};
