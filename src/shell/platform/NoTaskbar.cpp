#include "NoTaskbar.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include "X11Connection.h"
#include "X11Selection.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace {

// _NET_WM_STATE client message: the action and the source indication.
constexpr uint32_t kStateAdd = 1;
constexpr uint32_t kSourceApplication = 1;
constexpr uint32_t kMaxStateAtoms = 64;
// Set on a QWindow once the skip states were asked for since it was mapped.
const char kAskedSinceMap[] = "burrowbopSkipAsked";
// WM_STATE's states (ICCCM).
constexpr uint32_t kWithdrawnState = 0;
constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;
// How long a window being minimised again waits for each answer of the
// window manager.
constexpr int kWindowManagerAnswerMs = 5000;
// How long the window stays withdrawn once the window manager has let go of it.
constexpr int kTaskListReadMs = 300;

struct TX11 {
    xcb_connection_t* connection = nullptr;
    xcb_atom_t state = XCB_ATOM_NONE;
    std::array<xcb_atom_t, 2> skip{XCB_ATOM_NONE, XCB_ATOM_NONE};
    xcb_atom_t wmState = XCB_ATOM_NONE;
    xcb_atom_t changeState = XCB_ATOM_NONE;
};

const TX11* X11() {
    xcb_connection_t* connection = QtX11Connection();
    if (!connection) return nullptr;
    static const TX11 atoms = [connection] {
        const std::vector<xcb_atom_t> interned =
            InternAtoms(connection, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
                                     "WM_STATE", "WM_CHANGE_STATE"});
        return TX11{connection, interned[0], {interned[1], interned[2]}, interned[3], interned[4]};
    }();
    return &atoms;
}

std::vector<xcb_atom_t> ReadState(const TX11& x, xcb_window_t id) {
    auto cookie = xcb_get_property(x.connection, 0, id, x.state, XCB_ATOM_ATOM, 0, kMaxStateAtoms);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(x.connection, cookie, nullptr);
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        atoms.assign(data, data + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
    }
    free(reply);
    return atoms;
}

// A withdrawn window's state belongs to the client: the window manager reads
// it when the window is mapped.
void SetStateBeforeMap(const TX11& x, xcb_window_t id, bool skip) {
    std::vector<xcb_atom_t> atoms = ReadState(x, id);
    for (xcb_atom_t atom : x.skip) {
        const auto found = std::find(atoms.begin(), atoms.end(), atom);
        if (skip && found == atoms.end()) atoms.push_back(atom);
        if (!skip && found != atoms.end()) atoms.erase(found);
    }
    xcb_change_property(x.connection, XCB_PROP_MODE_REPLACE, id, x.state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
    xcb_flush(x.connection);
}

// A message about a mapped window goes to the window manager by the root.
void SendToWindowManager(const TX11& x, xcb_window_t id, xcb_atom_t type, const std::array<uint32_t, 4>& data) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(x.connection, xcb_get_geometry(x.connection, id), nullptr);
    if (!geometry) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    xcb_send_event(x.connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    free(geometry);
    xcb_flush(x.connection);
}

// A mapped window's state belongs to the window manager: it is asked.
void AskWindowManager(const TX11& x, xcb_window_t id) {
    SendToWindowManager(x, id, x.state, {kStateAdd, x.skip[0], x.skip[1], kSourceApplication});
}

// The windows the window manager lists: not menus, tooltips or the XEmbed
// tray icon, which the tray swallows.
bool IsManagedWindow(const QWidget* widget) {
    if (!widget || !widget->isWindow() || !widget->internalWinId()) return false;
    if (widget->windowFlags() & Qt::BypassWindowManagerHint) return false;
    if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0) return false;
    switch (widget->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Drawer:
        case Qt::Tool: return true;
        default: return false;
    }
}

QPointer<QWidget>& DialogOwner() {
    static QPointer<QWidget> owner;
    return owner;
}

void GiveDialogAnOwner(QWidget* dialog) {
    const Qt::WindowType type = dialog->windowType();
    QWindow* window = dialog->windowHandle();
    QWidget* owner = DialogOwner();
    if ((type != Qt::Dialog && type != Qt::Sheet) || !window || window->transientParent()) return;
    if (owner && owner != dialog && owner->windowHandle()) window->setTransientParent(owner->windowHandle());
}

class TNoTaskbar : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show: OnShow(watched, event->spontaneous()); break;
            case QEvent::Expose: OnExpose(watched); break;
            case QEvent::WindowStateChange:
                OnStateChange(watched, static_cast<QWindowStateChangeEvent*>(event)->oldState());
                break;
            default: break;
        }
        return false;
    }

private:
    // Qt sends the show event before it maps the window. A window shown
    // minimised is mapped without the skip states, so that the desktop
    // lists it (see MinimiseToTaskbar).
    static void OnShow(QObject* watched, bool spontaneous) {
        if (spontaneous || !watched->isWidgetType()) return;
        auto* widget = static_cast<QWidget*>(watched);
        if (!IsManagedWindow(widget)) return;
        GiveDialogAnOwner(widget);
        const TX11* x = X11();
        if (!x) return;
        SetStateBeforeMap(*x, static_cast<xcb_window_t>(widget->internalWinId()), !widget->isMinimized());
        if (QWindow* window = widget->windowHandle()) window->setProperty(kAskedSinceMap, false);
    }

    static void OnExpose(QObject* watched) {
        if (!watched->isWindowType()) return;
        auto* window = static_cast<QWindow*>(watched);
        if (!window->isExposed()) {
            window->setProperty(kAskedSinceMap, false);
            return;
        }
        if (window->property(kAskedSinceMap).toBool()) return;
        QWidget* widget = QWidget::find(window->winId());
        if (!IsManagedWindow(widget) || widget->isMinimized()) return;
        Ask(widget);
        window->setProperty(kAskedSinceMap, true);
    }

    // Restored from a minimise: back off the taskbar.
    static void OnStateChange(QObject* watched, Qt::WindowStates oldState) {
        if (!watched->isWidgetType()) return;
        auto* widget = static_cast<QWidget*>(watched);
        if (!(oldState & Qt::WindowMinimized) || widget->isMinimized() || !IsManagedWindow(widget)) return;
        Ask(widget);
    }

    static void Ask(QWidget* widget) {
        if (const TX11* x = X11()) AskWindowManager(*x, static_cast<xcb_window_t>(widget->internalWinId()));
    }
};

uint32_t ReadWmState(const TX11& x, xcb_window_t id) {
    auto cookie = xcb_get_property(x.connection, 0, id, x.wmState, x.wmState, 0, 1);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(x.connection, cookie, nullptr);
    uint32_t state = kWithdrawnState;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        state = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
    free(reply);
    return state;
}

// Maps a withdrawn window again, minimised, in two steps.
//
// Withdrawing: ICCCM asks a client to wait until the window manager has
// answered the withdrawal (WM_STATE Withdrawn, or none) before it maps the
// window again. Openbox first says Iconic, and ukwm too takes an earlier map
// for a restore. Task lists then need a moment to read the window list
// without the window: one that reads it only after the window is back
// takes it for the window it knew, with the skip states.
// Mapping: metacity's descendants (ukwm) first say Normal and only then
// Iconic for a window mapped iconic, and Qt, which counts the window
// minimised only once it has read Iconic, takes a change of _NET_WM_STATE
// before that for a restore. Its showing of the panel then makes the window
// manager restore the playfield for good. Changes of both properties are
// kept from Qt until the window manager says Iconic.
//
// A window manager that maps the window normal all the same (openbox now
// and then) is asked to iconify it (ICCCM's WM_CHANGE_STATE). One that does
// not answer within a while ends the step: the window is mapped all the
// same, or shown as it is.
class TRemapMinimised : public QObject, public QAbstractNativeEventFilter {
public:
    TRemapMinimised(QWidget* window, const TX11& x)
        : QObject(window), window_(window), id_(static_cast<xcb_window_t>(window->winId())), x_(x) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &TRemapMinimised::GiveUpWaiting);
        timer_.start(kWindowManagerAnswerMs);
    }
    ~TRemapMinimised() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->window != id_) return false;
        // Qt works its window state out afresh at each change of either
        // property, from what it last read of WM_STATE.
        if (mapping_ && notify->atom == x_.state) return true;
        if (notify->atom != x_.wmState) return false;
        if (!mapping_) {
            if (ReadWmState(x_, id_) == kWithdrawnState)
                QTimer::singleShot(kTaskListReadMs, this, &TRemapMinimised::MapMinimised);
            return false;
        }
        lastState_ = ReadWmState(x_, id_);
        if (lastState_ == kNormalState) SendToWindowManager(x_, id_, x_.changeState, {kIconicState, 0, 0, 0});
        if (lastState_ != kIconicState) return true;
        deleteLater();
        return false;
    }

private:
    void MapMinimised() {
        if (mapping_) return;
        // Shown meanwhile (a tray appeared, a second start): nothing to do.
        if (window_->isVisible()) return deleteLater();
        mapping_ = true;
        PlaceWhileNormal();
        // Qt asks for a shown window to be activated once it is mapped, and a
        // window manager restores a minimised window that it activates.
        window_->setAttribute(Qt::WA_ShowWithoutActivating);
        window_->showMinimized();
        window_->setAttribute(Qt::WA_ShowWithoutActivating, false);
        timer_.start(kWindowManagerAnswerMs);
    }

    // The withdrawal can leave the native window at another position than
    // the hidden widget (now and then Qt reads the window's place in
    // openbox's frame, 0,0, as it leaves the frame), and showing gives the
    // native window the widget's geometry. Qt's xcb backend takes a
    // minimised window given a geometry for one being restored: it maps
    // it. Placed inside showMinimized(), the window would be mapped twice,
    // and openbox restores an iconic window that is mapped again. Placed
    // while its state is still normal, the window is mapped once, iconic.
    void PlaceWhileNormal() {
        QWindow* native = window_->windowHandle();
        if (!native || native->geometry() == window_->geometry()) return;
        if (window_->testAttribute(Qt::WA_Moved))
            native->setGeometry(window_->geometry());
        else
            native->resize(window_->size());  // where the window manager placed it
    }

    void GiveUpWaiting() {
        if (!mapping_) return MapMinimised();
        if (lastState_ == kNormalState) window_->showNormal();
        deleteLater();
    }

    QWidget* window_;
    xcb_window_t id_;
    const TX11& x_;
    QTimer timer_;
    bool mapping_ = false;
    uint32_t lastState_ = kWithdrawnState;
};

}  // namespace

void KeepWindowsOffTaskbar() {
    static QPointer<TNoTaskbar> watch;
    if (watch || !qApp) return;
    watch = new TNoTaskbar(qApp);
    qApp->installEventFilter(watch);
}

void SetDialogOwner(QWidget* owner) { DialogOwner() = owner; }

bool CanMinimiseToTaskbar() { return !X11() || X11SelectionOwned("WM_S"); }

void MinimiseToTaskbar(QWidget* window) {
    // Some task lists (LXQt's, UKUI's) decide about a window only when it is
    // first listed, and a window listed with the skip states never shows
    // there. Withdrawn and mapped again already minimised (iconic), without
    // the skip states, the window is new to every task list.
    window->hide();
    if (const TX11* x = X11())
        new TRemapMinimised(window, *x);
    else
        window->showMinimized();
}
