// Reading the connect string; apart from the engine so that it can be fuzzed with QtCore alone.

#include "platform/Verbindungsangabe.h"

#include "platform/Fehler.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QRegularExpression>

#include <algorithm>

#include <cstring>

namespace xov {

namespace {

// Where the passwords of a server address stand, as byte ranges [anfang, ende) of its UTF-8: the
// user information's after its first ':' up to the last '@' before the parameters, and the value
// of every parameter whose name, percent-decoded, is "password" or "sslpassword" in any case.
QList<QPair<qsizetype, qsizetype>> kennwortStellen(QByteArrayView a) {
    QList<QPair<qsizetype, qsizetype>> stellen;
    const qsizetype schema = a.indexOf("://");
    if (schema < 0) return stellen;
    const qsizetype anfang = schema + 3;
    qsizetype frage = a.indexOf('?', anfang);
    if (frage < 0) frage = a.size();
    const QByteArrayView vorne = a.sliced(0, frage);
    const qsizetype at = vorne.lastIndexOf('@');
    if (at > anfang) {
        const qsizetype doppelpunkt = vorne.sliced(0, at).indexOf(':', anfang);
        if (doppelpunkt >= 0) stellen.append({doppelpunkt + 1, at});
    }
    for (qsizetype p = frage + 1; p < a.size();) {
        qsizetype ende = a.indexOf('&', p);
        if (ende < 0) ende = a.size();
        const QByteArrayView teil = a.sliced(p, ende - p);
        const qsizetype gleich = teil.indexOf('=');
        const QByteArray name = QByteArray::fromPercentEncoding(teil.sliced(0, gleich < 0 ? teil.size() : gleich).toByteArray())
                                    .trimmed().toLower();
        if (name == "password" || name == "sslpassword") stellen.append({gleich < 0 ? ende : p + gleich + 1, ende});
        p = ende + 1;
    }
    return stellen;
}

QString& kennwortSpeicher() {
    static QString kennwort;
    return kennwort;
}

}  // namespace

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
    // "scheme://user:secret@host...?password=secret" shows as "scheme://user@host...": the
    // user information's password goes with its ':', a password parameter with its '&'.
    const QByteArray a = datei.toUtf8();
    const qsizetype anfang = a.indexOf("://") + 3;
    qsizetype frage = a.indexOf('?', anfang);
    if (frage < 0) frage = a.size();
    QByteArray b = a.left(frage);
    const qsizetype at = b.lastIndexOf('@');
    if (at > anfang) {
        const qsizetype doppelpunkt = b.left(at).indexOf(':', anfang);
        if (doppelpunkt >= 0) b = b.left(doppelpunkt) + b.mid(at);
    }
    if (frage < a.size()) {
        QList<QByteArray> teile = a.mid(frage + 1).split('&');
        teile.removeIf([](const QByteArray& t) {
            const QByteArray name = QByteArray::fromPercentEncoding(t.left(t.indexOf('='))).trimmed().toLower();
            return name == "password" || name == "sslpassword";
        });
        if (!teile.isEmpty()) b += '?' + teile.join('&');
    }
    return QString::fromUtf8(b);
}

QString Verbindungsangabe::ohneKennwort(const QString& text) const {
    QString t = text;
    if (server()) t.replace(datei, anzeige());
    QStringList geheim{passwort, serverKennwort(), qEnvironmentVariable("PGPASSWORD")};
    if (server()) {
        const QByteArray a = datei.toUtf8();
        for (const auto& [anfang, ende] : kennwortStellen(a)) {
            const QByteArray roh = a.sliced(anfang, ende - anfang);
            for (const QString& g : {QString::fromUtf8(roh), QString::fromUtf8(QByteArray::fromPercentEncoding(roh))}) {
                // A reader that splits at "@" or ":" (as libpq does) may quote only a piece of it.
                geheim << g;
                for (const QString& stueck : g.split(QRegularExpression(QStringLiteral("[@:]")))) geheim << stueck;
            }
        }
    }
    // The longest first, so that no piece of a password is left beside a replaced shorter one.
    std::sort(geheim.begin(), geheim.end(), [](const QString& x, const QString& y) { return x.size() > y.size(); });
    for (const QString& g : geheim)
        if (g.size() >= 3) t.replace(g, QStringLiteral("***"));
    return t;
}

QString Verbindungsangabe::kennung() const {
    return (server() ? datei : QFileInfo(datei).absoluteFilePath()) + QChar(0) + passwort;
}

void serverKennwortSetzen(const QString& kennwort) { kennwortSpeicher() = kennwort; }
QString serverKennwort() { return kennwortSpeicher(); }

bool kennwortVerdecken(char* argument) {
    if (!argument || !Verbindungsangabe::istServerAdresse(QString::fromUtf8(argument, qsizetype(std::min<size_t>(std::strlen(argument), 16)))))
        return false;
    const auto stellen = kennwortStellen(QByteArrayView(argument, qsizetype(std::strlen(argument))));
    for (const auto& [anfang, ende] : stellen) std::memset(argument + anfang, '*', size_t(ende - anfang));
    return !stellen.isEmpty();
}

VerdeckteArgumente::VerdeckteArgumente(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QString wie = QString::fromLocal8Bit(argv[i]);
        if (kennwortVerdecken(argv[i])) m_paare.append({QString::fromLocal8Bit(argv[i]), wie});
    }
}

QStringList VerdeckteArgumente::wiederherstellen(QStringList argumente) const {
    for (QString& a : argumente)
        for (const auto& [jetzt, wie] : m_paare)
            if (a == jetzt) a = wie;
    return argumente;
}

QString kennwortAusDatei(const QString& pfad) {
    QFile f(pfad);
    if (!QFileInfo(pfad).isFile() || !f.open(QIODevice::ReadOnly))
        throw Fehler(FehlerNr::DateiNichtGefunden,
                     QStringLiteral("Die Kennwortdatei %1 kann nicht gelesen werden (%2)")
                         .arg(pfad, QFileInfo(pfad).isFile() ? f.errorString() : QStringLiteral("keine gewöhnliche Datei")));
    QByteArray zeile = f.readLine(4096);
    while (zeile.endsWith('\n') || zeile.endsWith('\r')) zeile.chop(1);
    return QString::fromUtf8(zeile);
}

}  // namespace xov
