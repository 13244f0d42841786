// A server that stalls, a listener that never answers, a server without TLS, and passwords however
// an address spells them: each ends in a German message in bounded time, and no password shows in
// a message, an output line or the process list.

#include "Hilfen.h"
#include "form/InputFeld.h"
#include "platform/Datenbank.h"
#include "platform/Fehler.h"
#include "platform/Verbindungsangabe.h"
#include "tools/xov-db/Schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace xov;

namespace {

Fehler fehlerVon(const std::function<void()>& f) {
    try { f(); } catch (const Fehler& e) { return e; }
    return Fehler(0, {});
}

// A socket on a loopback port that takes connections into its backlog and never says a word;
// with `ohneTls` it answers the client's TLS request with "N", as a server without TLS does.
class Zuhoerer {
public:
    explicit Zuhoerer(bool ohneTls = false) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(m_fd, 8) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            ADD_FAILURE() << "kein Port";
        port = ntohs(a.sin_port);
        if (ohneTls)
            m_faden = std::thread([this] {
                const int c = ::accept(m_fd, nullptr, nullptr);
                if (c < 0) return;
                char anfrage[8];
                if (::recv(c, anfrage, sizeof anfrage, MSG_WAITALL) == 8) (void)::send(c, "N", 1, 0);
                char rest[256];
                while (::recv(c, rest, sizeof rest, 0) > 0) {}
                ::close(c);
            });
    }
    ~Zuhoerer() {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        if (m_faden.joinable()) m_faden.detach();
    }
    int port = 0;

private:
    int m_fd = -1;
    std::thread m_faden;
};

struct Werkzeuglauf {
    int status = -1;
    QString aus, fehler;
};

Werkzeuglauf xovDbMit(const QStringList& argumente, const QMap<QString, QString>& umgebung = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = umgebung.begin(); it != umgebung.end(); ++it) env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/xov-db"), argumente);
    Werkzeuglauf l;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return l;
    }
    l.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    l.aus = QString::fromUtf8(p.readAllStandardOutput());
    l.fehler = QString::fromUtf8(p.readAllStandardError());
    return l;
}

}  // namespace

TEST(Serverfrist, StillerZuhoererGibtDieMeldungMitGrundInZehnSekunden) {
    Zuhoerer still;
    QElapsedTimer uhr;
    uhr.start();
    const Fehler f = fehlerVon([&] { verbindungOeffnen(QStringLiteral("postgresql://xov@127.0.0.1:%1/xov").arg(still.port), DbPasswort); });
    EXPECT_LT(uhr.elapsed(), 15000);
    EXPECT_EQ(f.nummer(), FehlerNr::DateiNichtGefunden);
    EXPECT_TRUE(f.beschreibung().contains(QStringLiteral("nicht erreichbar"))) << f.what();
    EXPECT_TRUE(f.beschreibung().contains(QStringLiteral("Zeitüberschreitung: 127.0.0.1, Port %1 antwortet nicht innerhalb von 10 Sekunden")
                                              .arg(still.port)))
        << f.what();
}

// The server process behind the connection stopped (SIGSTOP): the kernel still acknowledges what
// is sent, so only the wait for the answer ends it. The connection comes back when it runs again.
TEST(Serverfrist, AngehaltenerServerprozessGibt3151InDreissigSekunden) {
    XOV_SERVER_NOETIG(test::Engine::Server);
    test::Datenbanken db(test::Engine::Server);
    auto v = verbindungOeffnen(db.mand, DbPasswort);
    const pid_t pid = static_cast<pid_t>(v->abfragen(QStringLiteral("SELECT pg_backend_pid()")).zeilen[0][0].toLongLong());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    struct Weiter {
        pid_t pid;
        ~Weiter() { ::kill(pid, SIGCONT); }
    } weiter{pid};
    QElapsedTimer uhr;
    uhr.start();
    const Fehler f = fehlerVon([&] { v->ausfuehren(QStringLiteral("UPDATE AllgMandDaten SET MandOrt = 'Graz'")); });
    EXPECT_LT(uhr.elapsed(), 30000);
    EXPECT_EQ(f.nummer(), FehlerNr::VerbindungUnterbrochen) << f.what();
    EXPECT_TRUE(f.beschreibung().contains(QStringLiteral("antwortet nicht innerhalb von 20 Sekunden (Zeitüberschreitung)"))) << f.what();
    ::kill(pid, SIGCONT);
    EXPECT_EQ(v->abfragen(QStringLiteral("SELECT MandOrt FROM AllgMandDaten")).zeilen.value(0).value(0).toString(), QStringLiteral("Wien"));
}

// A server elsewhere on the network must offer TLS; the message says how to get it or to do without.
TEST(Servertls, OhneTlsAmEntferntenServerDeutscheAnleitung) {
    Zuhoerer ohneTls(true);
    const QString adresse = QStringLiteral("postgresql://xov@dbserver:%1/xov?hostaddr=127.0.0.1").arg(ohneTls.port);
    const Fehler f = fehlerVon([&] { verbindungOeffnen(adresse, DbPasswort); });
    EXPECT_EQ(f.nummer(), FehlerNr::DateiNichtGefunden);
    EXPECT_TRUE(f.beschreibung().contains(QStringLiteral("bietet keine verschlüsselte Verbindung (TLS) an"))) << f.what();
    EXPECT_TRUE(f.beschreibung().contains(QStringLiteral("?sslmode=disable an die Adresse anhängen"))) << f.what();
}

TEST(Servertls, EntfernterNameVerbindetMitTls) {
    XOV_SERVER_NOETIG(test::Engine::Server);
    test::Datenbanken db(test::Engine::Server);
    // The test server by a name that is not a loopback address: TLS is required, and it has it.
    QString adresse = db.mand;
    adresse.replace(QStringLiteral("@127.0.0.1:"), QStringLiteral("@dbserver:")) += QStringLiteral("?hostaddr=127.0.0.1");
    EXPECT_EQ(verbindungOeffnen(adresse, DbPasswort)
                  ->abfragen(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")).zeilen.value(0).value(0),
              QVariant(true));
    adresse += QStringLiteral("&sslmode=disable");  // opted out explicitly
    EXPECT_EQ(verbindungOeffnen(adresse, DbPasswort)
                  ->abfragen(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")).zeilen.value(0).value(0),
              QVariant(false));
}

namespace {

struct Schreibweise {
    const char* name;
    const char* adresse;
    const char* anzeige;
    const char* kennwort;  // as libpq or a server might quote it
};

const Schreibweise schreibweisen[] = {
    {"BenutzerUndKennwort", "postgresql://xov:Geheim-7@db:5432/m", "postgresql://xov@db:5432/m", "Geheim-7"},
    {"KennwortMitKlammeraffe", "postgresql://xov:sch-9@Geheim@127.0.0.1/m", "postgresql://xov@127.0.0.1/m", "Geheim"},
    {"KennwortMitDoppelpunkt", "postgresql://xov:a:Geheim@db/m", "postgresql://xov@db/m", "a:Geheim"},
    {"Parameter", "postgresql://xov@db/m?password=Geheim", "postgresql://xov@db/m", "Geheim"},
    {"ParameterGrossgeschrieben", "postgresql://xov@db/m?sslmode=require&PassWord=Geheim", "postgresql://xov@db/m?sslmode=require", "Geheim"},
    {"ParameternameKodiert", "postgresql://xov@db/m?pass%77ord=Geheim&application_name=x", "postgresql://xov@db/m?application_name=x", "Geheim"},
    {"WertKodiert", "postgresql://xov@db/m?password=%47eheim", "postgresql://xov@db/m", "Geheim"},
    {"SchluesselKennwort", "postgres://xov@db/m?sslpassword=Geheim", "postgres://xov@db/m", "Geheim"},
    {"MehrereHosts", "postgresql://xov:Geheim@haupt:5432,ersatz:5432/m?target_session_attrs=read-write",
     "postgresql://xov@haupt:5432,ersatz:5432/m?target_session_attrs=read-write", "Geheim"},
};

class Kennwortschreibweise : public testing::TestWithParam<Schreibweise> {};

}  // namespace

TEST_P(Kennwortschreibweise, AnzeigeUndProzesslisteOhneKennwort) {
    const Schreibweise& s = GetParam();
    const Verbindungsangabe a{QString::fromUtf8(s.adresse), {}};
    EXPECT_EQ(a.anzeige(), QString::fromUtf8(s.anzeige));
    EXPECT_FALSE(a.ohneKennwort(QStringLiteral("failed: %1 %2").arg(a.datei, QString::fromUtf8(s.kennwort))).contains(QStringLiteral("eheim")));
    QByteArray argument(s.adresse);
    EXPECT_TRUE(kennwortVerdecken(argument.data()));
    EXPECT_FALSE(argument.contains("Geheim")) << argument.constData();
    EXPECT_FALSE(argument.contains("%47eheim")) << argument.constData();
    EXPECT_EQ(argument.size(), qstrlen(s.adresse));
}

INSTANTIATE_TEST_SUITE_P(Server, Kennwortschreibweise, testing::ValuesIn(schreibweisen),
                         [](const testing::TestParamInfo<Schreibweise>& i) { return std::string(i.param.name); });

// libpq would take the first "@" for the end of the user information and the rest of the
// password for the host; such an address is refused before it reaches libpq, with advice.
TEST(Serverkennwort, KlammeraffeImKennwortWirdMitRatAbgewiesen) {
    const Fehler f = fehlerVon([] { verbindungOeffnen(QStringLiteral("postgresql://xov:sch-9@Geheim@127.0.0.1:1/m"), DbPasswort); });
    EXPECT_EQ(f.nummer(), FehlerNr::DateiNichtGefunden);
    EXPECT_FALSE(QString::fromUtf8(f.what()).contains(QStringLiteral("eheim"))) << f.what();
    EXPECT_FALSE(QString::fromUtf8(f.what()).contains(QStringLiteral("sch-9"))) << f.what();
    EXPECT_TRUE(f.beschreibung().contains(QStringLiteral("als %40"))) << f.what();
}

// The tool's command line as `ps` shows it while the tool waits for a server.
TEST(Serverkennwort, ProzesslisteZeigtDasKennwortDerAdresseNicht) {
    Zuhoerer still;
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/xov-db"),
            {QStringLiteral("felder-ergaenzen"), QStringLiteral("postgresql://xov:Richtig-7@127.0.0.1:%1/xov").arg(still.port)});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray zeile;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(p.processId()));
        if (f.open(QIODevice::ReadOnly)) zeile = f.readAll();
        return zeile.contains("*********");
    }, 5000)) << zeile.constData();
    EXPECT_FALSE(zeile.contains("Richtig-7"));
    p.waitForFinished(30000);
    const QString fehler = QString::fromUtf8(p.readAllStandardError());
    EXPECT_FALSE(fehler.contains(QStringLiteral("Richtig-7"))) << fehler.toStdString();
    EXPECT_TRUE(fehler.contains(QStringLiteral("postgresql://xov@127.0.0.1:"))) << fehler.toStdString();
}

// The password's sources in libpq's order and the tools' option: a wrong one in each source is
// refused (so it was used), the right one works; the address's own wins over the environment.
TEST(Serverkennwort, QuellenPgpasswordPgpassfileUndPasswortDatei) {
    XOV_SERVER_NOETIG(test::Engine::Server);
    test::Datenbanken db(test::Engine::Server);
    QTemporaryDir ordner;
    const auto datei = [&](const char* name, const QByteArray& inhalt) {
        QFile f(ordner.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return f.fileName();
    };
    const QString falschPass = datei("falsch.pgpass", "*:*:*:xov:Falsch-1\n");
    const QString richtigPass = datei("richtig.pgpass", "*:*:*:xov:lagerbestand4\n");
    const QString falschDatei = datei("falsch.txt", "Falsch-1\n");
    const QString richtigDatei = datei("richtig.txt", "lagerbestand4\n");
    const QStringList befehl{QStringLiteral("felder-ergaenzen"), db.mand};
    const QString abgewiesen = QStringLiteral("Ungültiges Kennwort");

    Werkzeuglauf l = xovDbMit(befehl, {{QStringLiteral("PGPASSWORD"), QStringLiteral("Falsch-1")}});
    EXPECT_EQ(l.status, 1);
    EXPECT_TRUE(l.fehler.contains(abgewiesen)) << l.fehler.toStdString();
    EXPECT_FALSE(l.fehler.contains(QStringLiteral("Falsch-1"))) << l.fehler.toStdString();
    EXPECT_EQ(xovDbMit(befehl, {{QStringLiteral("PGPASSWORD"), QStringLiteral("lagerbestand4")}}).status, 0);

    l = xovDbMit(befehl, {{QStringLiteral("PGPASSFILE"), falschPass}});
    EXPECT_EQ(l.status, 1);
    EXPECT_TRUE(l.fehler.contains(abgewiesen)) << l.fehler.toStdString();
    EXPECT_EQ(xovDbMit(befehl, {{QStringLiteral("PGPASSFILE"), richtigPass}}).status, 0);

    l = xovDbMit(befehl + QStringList{QStringLiteral("--passwort-datei"), falschDatei});
    EXPECT_EQ(l.status, 1);
    EXPECT_TRUE(l.fehler.contains(abgewiesen)) << l.fehler.toStdString();
    EXPECT_EQ(xovDbMit(befehl + QStringList{QStringLiteral("--passwort-datei"), richtigDatei}).status, 0);
    l = xovDbMit(befehl + QStringList{QStringLiteral("--passwort-datei"), ordner.filePath(QStringLiteral("fehlt.txt"))});
    EXPECT_EQ(l.status, 1);
    EXPECT_TRUE(l.fehler.contains(QStringLiteral("Die Kennwortdatei"))) << l.fehler.toStdString();

    QString mitKennwort = db.mand;
    mitKennwort.replace(QStringLiteral("://xov@"), QStringLiteral("://xov:lagerbestand4@"));
    EXPECT_EQ(xovDbMit({QStringLiteral("felder-ergaenzen"), mitKennwort}, {{QStringLiteral("PGPASSWORD"), QStringLiteral("Falsch-1")}}).status, 0);
}

// kopieren names its targets in its success lines: never with the password, however spelled.
TEST(Serverkennwort, KopierenNenntDasZielOhneKennwort) {
    XOV_SERVER_NOETIG(test::Engine::Server);
    test::Datenbanken quelle;
    test::Datenbanken ziel(test::Engine::Server, 2024, {}, false);
    datenbankEntfernen({ziel.mand, DbPasswort});
    const QString adresse = ziel.mand + QStringLiteral("?pass%77ord=lagerbestand4");
    const Werkzeuglauf l = xovDbMit({QStringLiteral("kopieren"), quelle.mand, adresse});
    EXPECT_EQ(l.status, 0) << l.fehler.toStdString();
    EXPECT_FALSE((l.aus + l.fehler).contains(QStringLiteral("lagerbestand4"))) << l.aus.toStdString();
    EXPECT_FALSE((l.aus + l.fehler).contains(QStringLiteral("pass%77ord"))) << l.aus.toStdString();
    EXPECT_TRUE(l.aus.contains(ziel.mand)) << l.aus.toStdString();
}

// Offices with a primary and a standby give both hosts; the first that takes writes is used (here
// the first refuses at once, as a stopped server does).
TEST(Servermehrfach, AdresseMitZweiHostsErreichtDenDerSchreibenLaesst) {
    XOV_SERVER_NOETIG(test::Engine::Server);
    test::Datenbanken db(test::Engine::Server);
    int weg = 0;
    {
        const Zuhoerer frei;  // a port on which, once closed again, nothing listens
        weg = frei.port;
    }
    QString adresse = db.mand;
    adresse.replace(QStringLiteral("@127.0.0.1:"), QStringLiteral("@127.0.0.1:%1,127.0.0.1:").arg(weg));
    adresse += QStringLiteral("?target_session_attrs=read-write");
    EXPECT_EQ(verbindungOeffnen(adresse, DbPasswort)->abfragen(QStringLiteral("SELECT MandOrt FROM AllgMandDaten")).zeilen.value(0).value(0).toString(),
              QStringLiteral("Wien"));
    const Werkzeuglauf l = xovDbMit({QStringLiteral("felder-ergaenzen"), adresse});
    EXPECT_EQ(l.status, 0) << l.fehler.toStdString();
}

// The dialog's server stalls while the user saves: the message of the interrupted connection
// within 30 seconds, everything typed stays, and once the server runs again closing saves it.
TEST(Serverfrist, AngehaltenerServerBeimSpeichernDialogBehaeltDasGetippte) {
    XOV_SERVER_NOETIG(test::Engine::Server);
    test::Datenbanken db(test::Engine::Server);
    test::Meldungen meldungen;
    test::Dialog d(test::info(db));
    test::tippen(d->feld("inpMandAnschrift"), "Neubaugasse 7");
    auto waechter = verbindungOeffnen(db.mand, DbPasswort);
    QVector<pid_t> angehalten;
    for (const auto& z : waechter->abfragen(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
                                                          "AND pid <> pg_backend_pid()")).zeilen) {
        const auto pid = static_cast<pid_t>(z.at(0).toLongLong());
        if (::kill(pid, SIGSTOP) == 0) angehalten << pid;
    }
    struct Weiter {
        QVector<pid_t>& pids;
        ~Weiter() { for (pid_t p : pids) ::kill(p, SIGCONT); }
    } weiter{angehalten};
    ASSERT_FALSE(angehalten.isEmpty());
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_FALSE(d.schliessen());
    EXPECT_LT(uhr.elapsed(), 30000);
    ASSERT_EQ(meldungen.texte.size(), 1);
    EXPECT_TRUE(meldungen.texte.first().startsWith(QStringLiteral("xovAllgError 3151:"))) << meldungen.texte.first().toStdString();
    EXPECT_TRUE(meldungen.texte.first().contains(QStringLiteral("Zeitüberschreitung"))) << meldungen.texte.first().toStdString();
    EXPECT_EQ(d->feld("inpMandAnschrift")->text(), QStringLiteral("Neubaugasse 7"));
    for (pid_t p : angehalten) ::kill(p, SIGCONT);
    EXPECT_TRUE(d.schliessen()) << meldungen.texte.join('|').toStdString();
    EXPECT_EQ(db.mandWert(QStringLiteral("SELECT MandAnschrift FROM AllgMandDaten")).toString(), QStringLiteral("Neubaugasse 7"));
}

// The host program hides the password of its addresses the same way, and takes --passwort-datei.
TEST(Serverkennwort, HostprogrammVerdecktDasKennwortUndNimmtDiePasswortDatei) {
    Zuhoerer still;
    QTemporaryDir ordner;
    QProcess p;
    const QString adresse = QStringLiteral("postgresql://xov:Richtig-7@127.0.0.1:%1/").arg(still.port);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/xov-mandstamm"),
            {QStringLiteral("--bilder"), ordner.filePath(QStringLiteral("b")), QStringLiteral("-m"), adresse + QStringLiteral("m"),
             QStringLiteral("-f"), adresse + QStringLiteral("f")});
    ASSERT_TRUE(p.waitForStarted());
    QByteArray zeile;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(p.processId()));
        if (f.open(QIODevice::ReadOnly)) zeile = f.readAll();
        return zeile.count("*********") == 2;
    }, 5000)) << zeile.constData();
    EXPECT_FALSE(zeile.contains("Richtig-7"));
    p.kill();  // it would wait for the silent listener once per database step
    p.waitForFinished();

    XOV_SERVER_NOETIG(test::Engine::Server);
    test::Datenbanken db(test::Engine::Server);
    QFile kennwort(ordner.filePath(QStringLiteral("kennwort")));
    ASSERT_TRUE(kennwort.open(QIODevice::WriteOnly));
    kennwort.write("Falsch-1\n");
    kennwort.close();
    QProcess host;
    host.start(QCoreApplication::applicationDirPath() + QStringLiteral("/xov-mandstamm"),
               {QStringLiteral("--bilder"), ordner.filePath(QStringLiteral("b")), QStringLiteral("-m"), db.mand, QStringLiteral("-f"), db.fa,
                QStringLiteral("--passwort-datei"), kennwort.fileName()});
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(host.exitCode(), 1);
    const QString fehler = QString::fromUtf8(host.readAllStandardError());
    EXPECT_TRUE(fehler.contains(QStringLiteral("Ungültiges Kennwort"))) << fehler.toStdString();
    EXPECT_FALSE(fehler.contains(QStringLiteral("Falsch-1"))) << fehler.toStdString();
}

namespace {

// A primary of this test's own with a streaming standby (pg_basebackup -R) on a second port.
class HauptUndErsatz {
public:
    HauptUndErsatz() {
        const QString aus = skript(QStringLiteral("pg_cluster_starten >/dev/null && echo \"ORDNER=$PG_ORDNER PORT=$PG_PORT\""));
        const auto m = QRegularExpression(QStringLiteral("ORDNER=(\\S+) PORT=(\\d+)")).match(aus);
        if (!m.hasMatch()) return;
        m_ordner = m.captured(1);
        haupt = m.captured(2).toInt();
    }
    ~HauptUndErsatz() {
        if (m_ordner.isEmpty()) return;
        skript(QStringLiteral("[ -d %1/ersatz ] && pg_als_besitzer %1 \"$PG_BIN/pg_ctl\" -D %1/ersatz -m immediate stop >/dev/null 2>&1; "
                              "PG_ORDNER=%1; pg_cluster_stoppen").arg(m_ordner));
    }
    bool ersatzStarten() {
        const QString aus = skript(QStringLiteral(
            "O=%1; for port in $(seq 55600 55700); do (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null || break; done; "
            "pg_als_besitzer $O \"$PG_BIN/pg_basebackup\" -h $O -p %2 -U postgres -D $O/ersatz -R -X stream -c fast && chmod 700 $O/ersatz && "
            "o=\"$(cat $O/optionen)\" && pg_als_besitzer $O \"$PG_BIN/pg_ctl\" -D $O/ersatz -l $O/ersatz.log -w -t 60 "
            "-o \"${o/-p %2/-p $port}\" start >/dev/null && echo \"ERSATZ=$port\"").arg(m_ordner).arg(haupt));
        const auto m = QRegularExpression(QStringLiteral("ERSATZ=(\\d+)")).match(aus);
        if (m.hasMatch()) ersatz = m.captured(1).toInt();
        return m.hasMatch();
    }
    bool hauptAnhalten() { return skript(QStringLiteral("pg_cluster_anhalten %1 && echo ok").arg(m_ordner)).contains(QLatin1String("ok")); }
    bool ersatzBefoerdern() {
        return skript(QStringLiteral("pg_als_besitzer %1 \"$PG_BIN/pg_ctl\" -D %1/ersatz promote -w >/dev/null && echo ok").arg(m_ordner))
            .contains(QLatin1String("ok"));
    }
    QString adresse(const char* db, bool beide) const {
        return beide ? QStringLiteral("postgresql://xov@127.0.0.1:%1,127.0.0.1:%2/%3?target_session_attrs=read-write").arg(haupt).arg(ersatz).arg(QLatin1String(db))
                     : QStringLiteral("postgresql://xov@127.0.0.1:%1/%2").arg(haupt).arg(QLatin1String(db));
    }
    int haupt = 0, ersatz = 0;

private:
    static QString skript(const QString& befehl) {
        QProcess p;
        p.start(QStringLiteral("bash"), {QStringLiteral("-c"),
                                         QStringLiteral("source '%1/scripts/pg-cluster.sh'; %2").arg(QStringLiteral(XOV_QUELLEN), befehl)});
        p.waitForFinished(180000);
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    }
    QString m_ordner;
};

}  // namespace

// The primary goes away and the standby is promoted while the dialog is open: the save in flight
// reports the interrupted connection, the next one reaches the promoted server, nothing typed is lost.
TEST(Servermehrfach, NachDemWechselAufDenErsatzSpeichertDerDialog) {
    XOV_SERVER_NOETIG(test::Engine::Server);
    HauptUndErsatz server;
    ASSERT_GT(server.haupt, 0);
    xovdb::anlegen(server.adresse("mandant", false), server.adresse("gemeinsam", false), DbPasswort);
    xovdb::demoFuellen(server.adresse("mandant", false), server.adresse("gemeinsam", false), DbPasswort, 2024);
    ASSERT_TRUE(server.ersatzStarten());
    test::Datenbanken dateien;  // only for the call information's shape
    QVariantList info = test::info(dateien);
    info[0] = server.adresse("mandant", true);
    info[1] = server.adresse("gemeinsam", true);

    test::Meldungen meldungen;
    test::Dialog d(info);
    test::tippen(d->feld("inpMandAnschrift"), "Neubaugasse 7");
    ASSERT_TRUE(server.hauptAnhalten());
    ASSERT_TRUE(server.ersatzBefoerdern());
    EXPECT_FALSE(d.schliessen());
    ASSERT_EQ(meldungen.texte.size(), 1);
    EXPECT_TRUE(meldungen.texte.first().startsWith(QStringLiteral("xovAllgError 3151:"))) << meldungen.texte.first().toStdString();
    EXPECT_EQ(d->feld("inpMandAnschrift")->text(), QStringLiteral("Neubaugasse 7"));
    EXPECT_TRUE(d.schliessen()) << meldungen.texte.join('|').toStdString();
    EXPECT_EQ(verbindungOeffnen(server.adresse("mandant", true), DbPasswort)
                  ->abfragen(QStringLiteral("SELECT MandAnschrift FROM AllgMandDaten")).zeilen[0][0].toString(),
              QStringLiteral("Neubaugasse 7"));
}
