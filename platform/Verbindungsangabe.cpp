// Reading the connect string; apart from the engine so that it can be fuzzed with QtCore alone.

#include "platform/Verbindungsangabe.h"

#include <QFileInfo>
#include <QStringList>

namespace xov {

Verbindungsangabe Verbindungsangabe::aus(const QString& datei, const QString& connect) {
    const QLatin1String marke("pwd=");
    Verbindungsangabe a{datei, {}};
    const qsizetype anfang = connect.indexOf(marke, 0, Qt::CaseInsensitive);
    if (anfang < 0) return a;
    const qsizetype wert = anfang + marke.size();
    const qsizetype ende = connect.indexOf(QLatin1Char(';'), wert);
    a.passwort = connect.mid(wert, ende < 0 ? -1 : ende - wert);
    return a;
}

bool Verbindungsangabe::istServerAdresse(const QString& name) {
    return name.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString Verbindungsangabe::anzeige() const {
    if (!server()) return datei;
    // "scheme://user:secret@host...?password=secret" shows as "scheme://user@host...".
    QString a = datei;
    const qsizetype frage = a.indexOf(QLatin1Char('?'));
    if (frage >= 0) {
        QStringList teile = a.mid(frage + 1).split(QLatin1Char('&'));
        teile.removeIf([](const QString& t) { return t.startsWith(QLatin1String("password="), Qt::CaseInsensitive); });
        a = a.left(frage) + (teile.isEmpty() ? QString() : QLatin1Char('?') + teile.join(QLatin1Char('&')));
    }
    const qsizetype schema = a.indexOf(QLatin1String("://")) + 3;
    const qsizetype at = a.indexOf(QLatin1Char('@'), schema);
    const qsizetype pfad = a.indexOf(QLatin1Char('/'), schema);
    if (at < 0 || (pfad >= 0 && at > pfad)) return a;
    const qsizetype doppelpunkt = a.indexOf(QLatin1Char(':'), schema);
    if (doppelpunkt < 0 || doppelpunkt > at) return a;
    return a.left(doppelpunkt) + a.mid(at);
}

QString Verbindungsangabe::kennung() const {
    return (server() ? datei : QFileInfo(datei).absoluteFilePath()) + QChar(0) + passwort;
}

}  // namespace xov
