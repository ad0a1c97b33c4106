#include "platform/file_manager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <utility>

namespace exe_packer::qt {

namespace {

// Whether the bus's error says that no file manager took the call: none owns the name or could
// be started for it, or what owns it offers no such method.
open_failure_cause cause_of(const QDBusError& error) {
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return open_failure_cause::no_file_manager;
    default:
        break;
    }
    return error.name().startsWith(QStringLiteral("org.freedesktop.DBus.Error.Spawn."))
               ? open_failure_cause::no_file_manager
               : open_failure_cause::other;
}

} // namespace

void show_in_file_manager(const QString& target, bool select, late_open_failure on_failure) {
    const QUrl item = QUrl::fromLocalFile(target);
    const QUrl folder = select ? QUrl::fromLocalFile(QFileInfo(target).absolutePath()) : item;

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (!QDesktopServices::openUrl(folder)) {
            throw no_file_manager(bus.lastError().message().toStdString());
        }
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(file_manager_service), QString::fromLatin1(file_manager_path),
        QString::fromLatin1(file_manager_interface),
        select ? QStringLiteral("ShowItems") : QStringLiteral("ShowFolders"));
    // The startup id lets a file manager take the focus; Qt has none to give, so it is empty.
    call << QStringList{item.toString(QUrl::FullyEncoded)} << QString();
    // The bus answers at once when no one owns the name and none can be started for it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [folder, on_failure = std::move(on_failure)](QDBusPendingCallWatcher* done) {
                         done->deleteLater();
                         if (!done->isError() || QDesktopServices::openUrl(folder)) {
                             return;
                         }
                         on_failure(cause_of(done->error()), done->error().message());
                     });
}

} // namespace exe_packer::qt
