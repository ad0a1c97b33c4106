#include "platform/file_manager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <stdexcept>
#include <utility>

namespace exe_packer::qt {

void show_in_file_manager(const QString& target, bool select, late_open_failure on_failure) {
    const QUrl item = QUrl::fromLocalFile(target);
    const QUrl folder = select ? QUrl::fromLocalFile(QFileInfo(target).absolutePath()) : item;

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (!QDesktopServices::openUrl(folder)) {
            throw std::runtime_error(bus.lastError().message().toStdString());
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
                         on_failure(done->error().message());
                     });
}

} // namespace exe_packer::qt
