#include "TMainForm.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "AppInfo.h"
#include "GameController.h"
#include "RoundRegion.h"
#include "WindowPlacement.h"
#include "WindowShape.h"

namespace {

constexpr int kCornerEllipse = 128;  // width and height of the corner ellipses

}  // namespace

TMainForm::TMainForm(TGameController& controller)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), controller_(controller) {
    setWindowTitle(QString::fromUtf8(appinfo::kChineseTitle));
    ShapeAndPlace();
    FollowController();
}

void TMainForm::ShapeAndPlace() {
    const int w = controller_.Bitmaps.BackgroundBitmap.Width;
    const int h = controller_.Bitmaps.BackgroundBitmap.Height;
    setFixedSize(w, h);
    // Every paint draws the whole picture, so nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The board's pixels are opaque; outside the shape the desktop shows.
    SeeThroughOutsideShape(this);
    shape_ = RoundRectRegion({0, 0, w, h, kCornerEllipse, kCornerEllipse});
    SetWindowShape(this, shape_);
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, [this] { SetWindowShape(this, shape_); });
    setMouseTracking(true);
    CentreOnScreen(this);
}

void TMainForm::FollowController() {
    connect(&controller_, &TGameController::PictureComposed, this, [this] {
        nextPaint_ = NextPaint::Composed;
        update();
    });
    connect(&controller_, &TGameController::PlainBoardDue, this, [this] {
        nextPaint_ = NextPaint::PlainBoard;
        update();
    });
    connect(&controller_, &TGameController::CursorHidden, this,
            [this](bool hidden) { setCursor(hidden ? Qt::BlankCursor : Qt::ArrowCursor); });
}

void TMainForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (nextPaint_ == NextPaint::PlainBoard) {
        painter.drawImage(0, 0, controller_.Bitmaps.Background());
    } else {
        // A paint the system asks for shows the state of this moment.
        if (nextPaint_ == NextPaint::Compose) controller_.ComposePicture();
        painter.drawImage(0, 0, ImageOf(controller_.Bitmaps.BackBuffer));
    }
    nextPaint_ = NextPaint::Compose;
    controller_.PlayfieldPainted();
}

// --- window events ------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt's own show events (spontaneous) come from exposures and restores;
    // a minimise without a tray maps the playfield minimised, and exposures
    // may come while it is. The panel follows the program's showings and
    // the restores (changeEvent).
    if (!event->spontaneous() && !isMinimized()) emit PanelDue();
}

void TMainForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const bool wasMinimised = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    if (wasMinimised && !isMinimized()) emit PanelDue();
}

void TMainForm::closeEvent(QCloseEvent* event) { event->setAccepted(controller_.MayClose()); }

void TMainForm::mouseMoveEvent(QMouseEvent* event) { controller_.MouseMove(event->position().toPoint()); }

void TMainForm::mousePressEvent(QMouseEvent* event) {
    controller_.MousePress(event->button(), event->position().toPoint());
}

void TMainForm::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
}

void TMainForm::mouseReleaseEvent(QMouseEvent* event) {
    controller_.MouseRelease(event->button(), event->position().toPoint());
}
