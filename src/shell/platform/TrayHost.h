// Which notification area the desktop offers at this moment.
//
// Qt picks its tray backend once, when the first tray icon is made: a
// StatusNotifierItem when a host is registered on the session bus then,
// otherwise an XEmbed tray. This asks the same questions without making an
// icon, so the program can wait for a tray and know which kind it got.
#pragma once

enum class TTrayHost { None, XEmbed, StatusNotifier };

// A StatusNotifierItem host registered with org.kde.StatusNotifierWatcher
// first (as Qt decides), then an XEmbed manager owning _NET_SYSTEM_TRAY_S<n>.
TTrayHost CurrentTrayHost();
