// The playfield window: borderless, shaped by a rounded region, showing the
// picture the controller composes. It only paints and passes the mouse on;
// the controller decides what a press does and whether the window closes.
#pragma once

#include <QRegion>
#include <QWidget>

class TGameController;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    // Captions, size, shape and centring, from the controller's bitmaps.
    explicit TMainForm(TGameController& controller);

    // The window's rounded shape.
    const QRegion& Shape() const { return shape_; }

signals:
    // The playfield was shown by the program or restored from a minimise:
    // its panel comes back above it.
    void PanelDue();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShapeAndPlace();
    void FollowController();

    // What the next paint shows: a fresh composition (a paint request of the
    // system), the picture the game just composed, or the plain board.
    enum class NextPaint { Compose, Composed, PlainBoard };

    TGameController& controller_;
    NextPaint nextPaint_ = NextPaint::Compose;
    QRegion shape_;
};
