#include "NoTaskbar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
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
constexpr uint32_t kStateRemove = 0;
constexpr uint32_t kStateAdd = 1;
constexpr uint32_t kSourceApplication = 1;
constexpr uint32_t kMaxStateAtoms = 64;
// Set on a QWindow once the skip states were asked for since it was mapped.
const char kAskedSinceMap[] = "burrowbopSkipAsked";

struct TX11 {
    xcb_connection_t* connection = nullptr;
    xcb_atom_t state = XCB_ATOM_NONE;
    std::array<xcb_atom_t, 2> skip{XCB_ATOM_NONE, XCB_ATOM_NONE};
};

const TX11* X11() {
    xcb_connection_t* connection = QtX11Connection();
    if (!connection) return nullptr;
    static const TX11 atoms = [connection] {
        const std::vector<xcb_atom_t> interned =
            InternAtoms(connection, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
        return TX11{connection, interned[0], {interned[1], interned[2]}};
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
void SetStateBeforeMap(const TX11& x, xcb_window_t id) {
    std::vector<xcb_atom_t> atoms = ReadState(x, id);
    for (xcb_atom_t skip : x.skip)
        if (std::find(atoms.begin(), atoms.end(), skip) == atoms.end()) atoms.push_back(skip);
    xcb_change_property(x.connection, XCB_PROP_MODE_REPLACE, id, x.state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
    xcb_flush(x.connection);
}

// A mapped window's state belongs to the window manager: it is asked.
void AskWindowManager(const TX11& x, xcb_window_t id, uint32_t action) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(x.connection, xcb_get_geometry(x.connection, id), nullptr);
    if (!geometry) return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = x.state;
    message.data.data32[0] = action;
    message.data.data32[1] = x.skip[0];
    message.data.data32[2] = x.skip[1];
    message.data.data32[3] = kSourceApplication;
    xcb_send_event(x.connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    free(geometry);
    xcb_flush(x.connection);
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
    // Qt sends the show event before it maps the window.
    static void OnShow(QObject* watched, bool spontaneous) {
        if (spontaneous || !watched->isWidgetType()) return;
        auto* widget = static_cast<QWidget*>(watched);
        if (!IsManagedWindow(widget)) return;
        GiveDialogAnOwner(widget);
        const TX11* x = X11();
        if (!x) return;
        SetStateBeforeMap(*x, static_cast<xcb_window_t>(widget->internalWinId()));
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
        Ask(widget, kStateAdd);
        window->setProperty(kAskedSinceMap, true);
    }

    // Restored from a minimise: back off the taskbar.
    static void OnStateChange(QObject* watched, Qt::WindowStates oldState) {
        if (!watched->isWidgetType()) return;
        auto* widget = static_cast<QWidget*>(watched);
        if (!(oldState & Qt::WindowMinimized) || widget->isMinimized() || !IsManagedWindow(widget)) return;
        Ask(widget, kStateAdd);
    }

    static void Ask(QWidget* widget, uint32_t action) {
        if (const TX11* x = X11())
            AskWindowManager(*x, static_cast<xcb_window_t>(widget->internalWinId()), action);
    }
};

}  // namespace

void KeepWindowsOffTaskbar() {
    static QPointer<TNoTaskbar> watch;
    if (watch || !qApp) return;
    watch = new TNoTaskbar(qApp);
    qApp->installEventFilter(watch);
}

void SetDialogOwner(QWidget* owner) { DialogOwner() = owner; }

bool MinimiseToTaskbar(QWidget* window) {
    const TX11* x = X11();
    if (x && !X11SelectionOwned("WM_S")) return false;
    if (x && window->internalWinId())
        AskWindowManager(*x, static_cast<xcb_window_t>(window->internalWinId()), kStateRemove);
    window->showMinimized();
    return true;
}
