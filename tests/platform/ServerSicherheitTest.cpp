// Addresses that cannot connect or connect in an unusual way: a listener that never answers, a
// server without TLS, passwords however an address spells them. Each ends in a German message in
// bounded time, and no password shows in a message, an output line or the process list.

#include "Hilfen.h"
#include "platform/Datenbank.h"
#include "platform/Fehlerhilfe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace xov;
using test::fehlerVon;

namespace {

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
                char puffer[256];  // the TLS request's 8 bytes, then whatever follows until the client gives up
                if (c >= 0 && ::recv(c, puffer, 8, MSG_WAITALL) == 8 && ::send(c, "N", 1, 0) == 1)
                    while (::recv(c, puffer, sizeof puffer, 0) > 0) {}
                if (c >= 0) ::close(c);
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

// Addresses that cannot connect, each with the German message it must give in bounded time and
// the passwords it must never show. A listener that never answers; a server elsewhere without TLS
// (the message says how to get it or to do without); a password with "@", which libpq would split
// into user information and host (refused before libpq, with advice); and, on the test server, a
// wrong password, one written into the address or given as a parameter, no database named, and a
// name the server would cut (refused before anything is created). In the address {still} and
// {ohneTls} stand for the listeners' ports, {server} {mand} {fa} {fehlend} for the test server's.
// `enthaelt`: in the description; `nie`: anywhere in the text; `anlegen`: datenbankAnlegen
// instead of verbindungOeffnen.
struct Versuch { const char* name; const char* adresse; QString kennwort; int nummer;
                 QStringList enthaelt, nie; bool anlegen = false; };

const Versuch versuche[] = {
    {"StillerZuhoerer", "postgresql://xov@127.0.0.1:{still}/xov", DbPasswort, FehlerNr::DateiNichtGefunden,
     {"nicht erreichbar", "Zeitüberschreitung: 127.0.0.1, Port {still} antwortet nicht innerhalb von 10 Sekunden"}, {}},
    {"EntfernterServerOhneTls", "postgresql://xov@dbserver:{ohneTls}/xov?hostaddr=127.0.0.1", DbPasswort, FehlerNr::DateiNichtGefunden,
     {"bietet keine verschlüsselte Verbindung (TLS) an", "?sslmode=disable an die Adresse anhängen"}, {}},
    {"KlammeraffeImKennwort", "postgresql://xov:sch-9@Geheim@127.0.0.1:1/m", DbPasswort, FehlerNr::DateiNichtGefunden, {"als %40"},
     {"eheim", "sch-9"}},
    {"FalschesKennwort", "{mand}", QStringLiteral("geheim4711"), FehlerNr::FalschesPasswort, {}, {"geheim4711"}},
    {"KennwortInDerAdresseDatenbankFehlt", "{fehlend}", QString(), FehlerNr::DateiNichtGefunden, {"xov@127.0.0.1"}, {DbPasswort}},
    {"KennwortAlsParameter", "{fa}?password=geheim4711", QString(), FehlerNr::FalschesPasswort, {}, {"geheim4711"}},
    {"KeineDatenbankGenannt", "{server}", DbPasswort, FehlerNr::DateiNichtGefunden, {"nennt keine Datenbank"}, {}},
    {"NameZuLang", "{server}äääääääääääääääääääääääääääääää", DbPasswort, FehlerNr::DateiNichtGefunden, {}, {}},
    {"NameZuLangAnlegen", "{server}ääääääääääääääääääääääääääääääääääääääää", DbPasswort, FehlerNr::DateiNichtGefunden, {}, {}, true},
};

class Verbindungsversuch : public testing::TestWithParam<Versuch> {};

}  // namespace

TEST_P(Verbindungsversuch, DeutscheMeldungOhneKennwortInZehnSekunden) {
    const Versuch& v = GetParam();
    Zuhoerer still, ohneTls(true);
    QList<std::pair<QString, QString>> werte{{"{still}", QString::number(still.port)}, {"{ohneTls}", QString::number(ohneTls.port)}};
    std::unique_ptr<test::Datenbanken> db;
    if (v.adresse[0] == '{') {  // on the test server; {fehlend} with the suite's password written into the address
        XOV_SERVER_NOETIG(test::Engine::Server);
        db = std::make_unique<test::Datenbanken>(test::Engine::Server);
        werte += {{"{mand}", db->mand}, {"{fa}", db->fa}, {"{server}", test::testServer()},
                  {"{fehlend}", QString(db->fehlend()).replace(QStringLiteral("://xov@"), "://xov:" + DbPasswort + '@')}};
    }
    const auto einsetzen = [&](QString t) {
        for (const auto& [platzhalter, wert] : werte) t.replace(platzhalter, wert);
        return t;
    };
    const QString adresse = einsetzen(QString::fromUtf8(v.adresse));
    QElapsedTimer uhr;
    uhr.start();
    const Fehler f = fehlerVon([&] { v.anlegen ? datenbankAnlegen(adresse, v.kennwort) : verbindungOeffnen(adresse, v.kennwort); });
    EXPECT_LT(uhr.elapsed(), 15000);
    EXPECT_EQ(f.nummer(), v.nummer) << f.what();
    for (const QString& t : v.enthaelt) EXPECT_TRUE(f.beschreibung().contains(einsetzen(t))) << f.what();
    for (const QString& t : v.nie) EXPECT_FALSE(QString::fromUtf8(f.what()).contains(t)) << f.what();
}

INSTANTIATE_TEST_SUITE_P(Server, Verbindungsversuch, testing::ValuesIn(versuche),
                         [](const testing::TestParamInfo<Versuch>& i) { return std::string(i.param.name); });

namespace {

// An address, as it is shown, and its password as libpq or a server might quote it.
struct Schreibweise { const char* name; const char* adresse; const char* anzeige; const char* kennwort; };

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
    EXPECT_FALSE(argument.contains("Geheim") || argument.contains("%47eheim")) << argument.constData();
    EXPECT_EQ(argument.size(), qstrlen(s.adresse));
}

INSTANTIATE_TEST_SUITE_P(Server, Kennwortschreibweise, testing::ValuesIn(schreibweisen),
                         [](const testing::TestParamInfo<Schreibweise>& i) { return std::string(i.param.name); });

// The tools' command lines as `ps` shows them while they wait for a server: the passwords of their
// addresses hidden (one in the database tool's, two in the host program's).
TEST(Serverkennwort, ProzesslisteZeigtKeinKennwortDerAdressen) {
    Zuhoerer still;
    QTemporaryDir ordner;
    const QString adresse = QStringLiteral("postgresql://xov:Richtig-7@127.0.0.1:%1/").arg(still.port);
    QProcess db, host;
    db.start(QCoreApplication::applicationDirPath() + QStringLiteral("/xov-db"), {"felder-ergaenzen", adresse + "xov"});
    host.start(QCoreApplication::applicationDirPath() + QStringLiteral("/xov-mandstamm"),
               {"--bilder", ordner.filePath("b"), "-m", adresse + "m", "-f", adresse + "f"});
    for (auto [p, sterne] : {std::pair{&db, 1}, {&host, 2}}) {
        ASSERT_TRUE(p->waitForStarted());
        QByteArray zeile;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QFile f(QStringLiteral("/proc/%1/cmdline").arg(p->processId()));
            if (f.open(QIODevice::ReadOnly)) zeile = f.readAll();
            return zeile.count("*********") == sterne;
        }, 5000)) << zeile.constData();
        EXPECT_FALSE(zeile.contains("Richtig-7"));
        p->kill();  // it would wait for the silent listener; its messages: XovDbServer
        p->waitForFinished();
    }
}

// The password's sources in libpq's order and the tools' option: a wrong one in each source is
// refused (so it was used, and never shown), the right one works; the address's own wins over the
// environment.
TEST(Serverkennwort, QuellenPgpasswordPgpassfileUndPasswortDatei) {
    XOV_SERVER_NOETIG(test::Engine::Server);
    test::Datenbanken db(test::Engine::Server);
    QTemporaryDir ordner;
    const QString pgpass = ordner.filePath("pgpass"), datei = ordner.filePath("kennwort");
    const QStringList befehl{"felder-ergaenzen", db.mand};
    for (const QString& kennwort : {QStringLiteral("Falsch-1"), DbPasswort}) {
        const bool richtig = kennwort == DbPasswort;
        for (const auto& [pfad, inhalt] : {std::pair{pgpass, "*:*:*:xov:" + kennwort + '\n'}, {datei, kennwort + '\n'}}) {
            QFile f(pfad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhalt.toUtf8()) > 0);
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);  // else libpq ignores it
        }
        // Each source alone; the host program takes --passwort-datei as the database tool does.
        const QStringList mitDatei = befehl + QStringList{"--passwort-datei", datei};
        const QStringList host{"--bilder", ordner.filePath("b"), "--jahr", "2024", "-m", db.mand, "-f", db.fa, "--passwort-datei",
                               datei};
        const std::tuple<const char*, QStringList, const char*> laeufe[] = {
            {"xov-db", befehl, "PGPASSWORD"}, {"xov-db", befehl, "PGPASSFILE"}, {"xov-db", mitDatei, ""}, {"xov-mandstamm", host, ""}};
        for (const auto& [programm, argumente, variable] : laeufe) {
            QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
            if (*variable) umgebung.insert(variable, QLatin1String(variable) == "PGPASSWORD" ? kennwort : pgpass);
            const auto l = test::starten(programm, argumente, 60000, umgebung);
            EXPECT_EQ(l.status, richtig ? 0 : 1) << programm << ' ' << variable << ' ' << l.fehler.toStdString();
            EXPECT_EQ(l.fehler.contains(QStringLiteral("Ungültiges Kennwort")), !richtig) << l.fehler.toStdString();
            EXPECT_FALSE(l.fehler.contains(QStringLiteral("Falsch-1"))) << l.fehler.toStdString();
        }
    }
    const test::Lauf fehlt = test::xovDb(befehl + QStringList{"--passwort-datei", ordner.filePath("fehlt.txt")});
    EXPECT_TRUE(fehlt.fehler.contains("Die Kennwortdatei")) << fehlt.fehler.toStdString();
    const QString mitKennwort = QString(db.mand).replace(QStringLiteral("://xov@"), "://xov:" + DbPasswort + '@');
    QProcessEnvironment falsch = QProcessEnvironment::systemEnvironment();
    falsch.insert("PGPASSWORD", "Falsch-1");
    EXPECT_EQ(test::starten("xov-db", {"felder-ergaenzen", mitKennwort}, 60000, falsch).status, 0);
}

// Addresses that connect. By a name that is not a loopback address TLS is required, and the test
// server has it, unless the address opts out explicitly. Offices with a primary and a standby give
// both hosts; the first that takes writes is used (here the first refuses at once, as a stopped
// server does), by the dialog and by the tool. The scheme in capitals, as some write it.
TEST(Serververbindung, EntfernterNameMitTlsUndZweiHosts) {
    XOV_SERVER_NOETIG(test::Engine::Server);
    test::Datenbanken db(test::Engine::Server);
    const int weg = Zuhoerer().port;  // a port on which, once closed again, nothing listens
    const auto wert = [](const QString& adresse, const char* sql) {
        return verbindungOeffnen(adresse, DbPasswort)->abfragen(QString::fromLatin1(sql)).zeilen.value(0).value(0);
    };
    const char* tls = "SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()";
    const QString entfernt = QString(db.mand).replace("@127.0.0.1:", "@dbserver:") + "?hostaddr=127.0.0.1";
    const QString zweiHosts = QString(db.mand).replace("@127.0.0.1:", QString("@127.0.0.1:%1,127.0.0.1:").arg(weg)) +
                              "?target_session_attrs=read-write";
    EXPECT_EQ(wert(entfernt, tls), QVariant(true));
    EXPECT_EQ(wert(entfernt + "&sslmode=disable", tls), QVariant(false));
    const QString gross = QString(zweiHosts).replace("postgresql://", "POSTGRESQL://");
    EXPECT_EQ(wert(gross, "SELECT MandOrt FROM AllgMandDaten").toString(), "Wien");
    const test::Lauf l = test::xovDb({"felder-ergaenzen", zweiHosts});
    EXPECT_EQ(l.status, 0) << l.fehler.toStdString();
}
