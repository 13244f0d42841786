// The database tool on server addresses, run as a process: it creates, fills and completes
// databases on the test server as it does files, refuses the same things in the same words, and
// never shows the password an address may carry.

#include "tools/WerkzeugHilfen.h"

using test::Lauf;
using test::xovDb;
using namespace test::werkzeug;

namespace {

// "postgresql://xov@host:port/db" with the password in the address, as an administrator may write it.
QString mitKennwort(const QString& adresse) {
    QString a = adresse;
    return a.replace(QStringLiteral("://xov@"), QStringLiteral("://xov:lagerbestand4@"));
}

QString eindeutigeSchluessel(const QString& fa) {
    return test::gespeichert(fa, QStringLiteral("SELECT count(*) FROM pg_indexes WHERE tablename = 'allgwaehrung' "
                                                "AND indexdef LIKE 'CREATE UNIQUE INDEX %(wid, aenderdatum)'"));
}

}  // namespace

// Every command on addresses that carry the password, as an administrator may write them: each
// does its work (what each refuses is the same on files and tested there), and none shows the password.
TEST(XovDbServer, BefehleMitKennwortInDerAdresseZeigenEsNie) {
    XOV_SERVER_NOETIG(test::Engine::Server);
    test::Serverdatenbanken s;
    const QString mand = s.neu("mand"), fa = s.neu("fa");
    const QString mandK = mitKennwort(mand), faK = mitKennwort(fa);
    const QList<QStringList> befehle = {{"anlegen", mandK, faK}, {"demo", mandK, faK, "2023"}, {"felder-ergaenzen", mandK, faK},
                                        {"kopieren", mandK, mitKennwort(s.neu("kopie"))}, {"protokoll", mandK}};
    for (const QStringList& befehl : befehle) {
        const Lauf l = xovDb(befehl);
        EXPECT_EQ(l.status, 0) << befehl.first().toStdString() << ": " << l.fehler.toStdString();
        EXPECT_FALSE((l.aus + l.fehler).contains(QStringLiteral("lagerbestand4"))) << (l.aus + l.fehler).toStdString();
    }
    EXPECT_EQ(test::gespeichert(mand, "SELECT MandBuchjahr FROM AllgMandDaten"), "2023");
    EXPECT_EQ(daten(s.adressen.last()), daten(mand));
}

// The unique key of the rates is looked up in the server's own catalogue.
TEST(XovDbServer, FelderErgaenzenErgaenztDenSchluesselNurOhneDoppelte) {
    XOV_SERVER_NOETIG(test::Engine::Server);
    test::Datenbanken alt(test::Engine::Server);
    // A shared table of an older version: no unique key, and one rate twice on the same day.
    alt.faSql("ALTER TABLE AllgWaehrung DROP CONSTRAINT allgwaehrung_wid_aenderdatum_key");
    ASSERT_EQ(eindeutigeSchluessel(alt.fa), "0");
    for (int i = 0; i < 2; ++i)
        alt.faSql("INSERT INTO AllgWaehrung (WID, Waehrungscode, AenderDatum, EuroinFremd, FremdinEuro) "
                  "VALUES (1, 'USD', '2024-03-01', 1.08, 0.9259)");
    // The duplicates are named and kept; cleaned up, the key is added once and found by a second run.
    Lauf l = xovDb({"felder-ergaenzen", alt.mand, alt.fa});
    EXPECT_EQ(l.status, 1);
    EXPECT_TRUE(l.fehler.contains(QStringLiteral("WID 1 am 01.03.2024: 2 Datensätze"))) << l.fehler.toStdString();
    EXPECT_EQ(eindeutigeSchluessel(alt.fa), "0");
    alt.faSql("DELETE FROM AllgWaehrung");
    for (int lauf = 0; lauf < 2; ++lauf) {
        EXPECT_EQ(xovDb({"felder-ergaenzen", alt.mand, alt.fa}).status, 0);
        EXPECT_EQ(eindeutigeSchluessel(alt.fa), "1");
    }
}

TEST(XovDbServer, DemoEntferntBeiEinemFehlerWasEsAngelegtHat) {
    XOV_SERVER_NOETIG(test::Engine::Server);
    test::Serverdatenbanken s;
    const QString mand = s.neu("mand"), fa = s.neu("fa");
    ASSERT_EQ(xovDb({"anlegen", s.neu("leer"), fa}).status, 0);
    // The shared database lacks a column the demo rates fill: the run fails after the client
    // database was created and filled.
    xov::verbindungOeffnen(fa, xov::DbPasswort)->ausfuehren(QStringLiteral("ALTER TABLE AllgWaehrung DROP COLUMN Laenderkennzeichen"));
    const Lauf l = xovDb({"demo", mand, fa});
    EXPECT_EQ(l.status, 1);
    EXPECT_TRUE(l.fehler.contains(QStringLiteral("3265"))) << l.fehler.toStdString();
    EXPECT_FALSE(vorhanden(mand));
    EXPECT_EQ(test::gespeichert(fa, "SELECT count(*) FROM AllgFaDaten"), "0");
}

TEST(XovDbServer, KennwortStehtInKeinerMeldung) {
    // Addresses that no server answers or that do not parse: each command refuses, and the
    // password the address carries shows nowhere.
    QTemporaryDir ordner;
    const QString datei = ordner.filePath("m.db");
    for (const QString adresse : {"postgresql://xov:geheim@[::1:55433/db", "postgresql://xov:geheim@127.0.0.1:xx/db",
                                  "postgresql://xov:geheim@127.0.0.1:1/db"}) {
        // As source and as target: the engine and the tool's own messages.
        const QList<QStringList> aufrufe = {{"anlegen", adresse, datei}, {"kopieren", adresse, datei}, {"kurs", adresse, "USD", "2024-01-01"}};
        for (const QStringList& a : aufrufe) {
            const Lauf l = xovDb(a);
            EXPECT_EQ(l.status, 1) << a.join(' ').toStdString();
            EXPECT_FALSE((l.aus + l.fehler).contains(QStringLiteral("geheim"))) << l.fehler.toStdString();
            EXPECT_FALSE(QFile::exists(datei));
        }
    }
}
