/*
 * Tests FetchOutcome against the stub service of ServiceFixture: a failed fetch is retried, and
 * default text is written to DETTAGLI.TXT in the temp folder when no document arrives. A published
 * document is parsed into a result and details, and a register request's released registers
 * replace the contents of PROTRE_TE.DAT. A verification fetch makes one attempt and ignores ALCODA
 * documents. The operator's texts and the service's calls are checked after each fetch, together
 * with outcomeDocumentName.
 */
#include "service_fixture.h"

#include "movements/movement_record.h"
#include "recordstore/record_file.h"
#include "telematic/outcome_fetch.h"

#include <QFile>

using namespace Qt::StringLiterals;
using namespace telematic;

namespace {

// A fixed date, passed to every fetch.
const QDate Today(2026, 9, 5);

// Converts each line to Latin-1 and ends it with CRLF, the form expected in the details file.
QByteArray crlf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

class FetchOutcomeTest : public ServiceFixture {
protected:
    FetchedOutcome fetch(const OutcomeRequest &request)
    {
        return FetchOutcome(endpoint(true), request, folder.folders(), Today, op);
    }
    QByteArray details() const { return TempProgramFolder::readBytes(folder.folders().tempFile(u"DETTAGLI.TXT"_s)); }
    // The operator text shown before attempt n.
    QString transmissionMessage(int n) const
    {
        return u"Tentativo di connessione N. "_s + QString::number(n)
            + u", verifica la disponibilità del sito delle dogane"_s;
    }
};

TEST(OutcomeDocumentName, TenthCharacterBecomesJ)
{
    // Only the tenth character changes, from C to J; a ".p7m" suffix is kept.
    EXPECT_EQ(outcomeDocumentName(u"ABCD0905.C03.p7m"_s), u"ABCD0905.J03.p7m"_s);
    EXPECT_EQ(outcomeDocumentName(u"ABCD0905.C03"_s), u"ABCD0905.J03"_s);
    EXPECT_EQ(transmissionOutcomeRequest(u"ABCD1231.C12.p7m"_s, false).documentName, u"ABCD1231.J12.p7m"_s);
    EXPECT_EQ(verificationOutcomeRequest(u"ABCD0905.C03"_s).documentName, u"ABCD0905.J03"_s);
}

TEST_F(FetchOutcomeTest, ThreeFailedGetsLeaveTheDefaultDetails)
{
    // An outcome left from an earlier flow must not be read as this one's.
    TempProgramFolder::writeBytes(attachmentPath(), "ALCOMB" + QByteArray(36, ' ') + "0\r\n");
    // Nothing is published, so all three attempts fail, each with its own operator text and
    // service call.
    const FetchedOutcome outcome = fetch(transmissionOutcomeRequest(u"ABCD0905.C03.p7m"_s, false));

    EXPECT_EQ(outcome.result, u"ESITO NEGATIVO"_s);
    EXPECT_FALSE(outcome.documentArrived);
    EXPECT_EQ(op.texts(), (QStringList{transmissionMessage(1), transmissionMessage(2), transmissionMessage(3)}));
    EXPECT_EQ(service->calls().size(), 3u);
    EXPECT_EQ(details(), crlf({u" -- DETTAGLI NON PERVENUTI DAL WEBSERVICE -- "_s,
                               u"    Interroga il sistema telematico doganale E.D.I. per l'esito. "_s}));
    EXPECT_FALSE(QFile::exists(attachmentPath()));
}

TEST_F(FetchOutcomeTest, ASecondAttemptThatWorksIsParsed)
{
    // The first call faults and the second finds the published document, so only the message for
    // attempt 1 is shown.
    service->faultNextCalls(1);
    // "ALCOMB ABCD0905.C03" is padded to 27 characters, followed by the 15-digit registration
    // number, code 0 and a following " S" line.
    service->publish(u"ABCD0905.J03.p7m"_s, "intestazione\r\n" + QByteArray("ALCOMB ABCD0905.C03").leftJustified(27, ' ')
                                                 + "000000000004711" + "0\r\n S importo arrotondato\r\n");
    const FetchedOutcome outcome = fetch(transmissionOutcomeRequest(u"ABCD0905.C03.p7m"_s, false));

    EXPECT_EQ(outcome.result, u"ESITO POSITIVO"_s);
    EXPECT_EQ(op.texts(), QStringList{transmissionMessage(1)});
    // The " S" line becomes "ACCETTATO CON SEGNALAZIONI:" followed by the rest of the line,
    // including its leading space. Byte B0 is the degree sign of "N°" in Latin-1.
    const QByteArray expected = "N\xb0 REGISTRAZIONE DEL FILE: 000000000004711\r\nESITO POSITIVO\r\n"
                                "ACCETTATO CON SEGNALAZIONI:  importo arrotondato\r\n";
    EXPECT_EQ(details(), expected);
    EXPECT_EQ(outcome.details, QString::fromLatin1(expected));
}

TEST_F(FetchOutcomeTest, RegisterRequestsWriteTheReleasedRegisters)
{
    // The stale file holds two old records; after the fetch it holds only the one released
    // register, so it is replaced rather than appended to.
    const QString stale = folder.folders().tempFile(u"PROTRE_TE.DAT"_s);
    MovementRecord old;
    ClearMovement(old);
    old.ProtocolNumber = u"VECCHIO"_s;
    TypedRecordFile<MovementRecord>(stale).writeAll({layout::padded(old), layout::padded(old)});

    // Only record 2 carries the released phrase, so it is the only one written, with the title
    // that follows it as its note.
    service->publish(u"ABCD0905.J01.p7m"_s, QByteArray("REGTEL").leftJustified(42, ' ') + "0 ok\r\n"
                                                "Record 1 Numero IT00ABC001 il registro non e' stato rilasciato\r\n"
                                                "Record 2 Numero IT00ABC002 l'ufficio ha rilasciato il registro\r\n"
                                                "Titolo: Registro delle produzioni\r\n");
    const FetchedOutcome outcome = fetch(transmissionOutcomeRequest(u"ABCD0905.C01.p7m"_s, true));
    EXPECT_EQ(outcome.result, u"ESITO POSITIVO"_s);
    const auto released = TypedRecordFile<MovementRecord>(stale).readAll();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].ProtocolNumber.trimmed(), u"IT00ABC002"_s);
    EXPECT_EQ(released[0].Note.trimmed(), u"Registro delle produzioni"_s);
}

TEST_F(FetchOutcomeTest, VerificationAsksOnceWithoutP7mAndReadsOnlyAlcomb)
{
    // With nothing published, verification tries once, shows a different message and writes
    // different default details.
    const FetchedOutcome missing = fetch(verificationOutcomeRequest(u"ABCD0905.C03"_s));
    EXPECT_EQ(missing.result, u"ESITO NEGATIVO"_s);
    EXPECT_EQ(op.texts(), QStringList{u"Tentativo di prelievo esito senza risposta, attendi qualche secondo prima di "
                                      "fare il prossimo tentativo"_s});
    EXPECT_EQ(details(), crlf({u" -- DETTAGLI NON PERVENUTI DAL WEBSERVICE -- "_s,
                               u"    Usa la funzione INTERROGAZIONE sul sito EDI REALE per verificare che il flusso "
                               "sia stato acquisito. "_s}));
    ASSERT_EQ(service->calls().size(), 1u);
    // The service is asked for the J name without ".p7m".
    EXPECT_EQ(service->calls()[0].fileName, u"ABCD0905.J03"_s);

    op.clear();
    // An ALCODA document is ignored by verification, which gives a negative result with no
    // operator text and an empty details file.
    service->publish(u"ABCD0905.J03"_s, QByteArray("ALCODA").leftJustified(42, ' ') + "0\r\n");
    EXPECT_EQ(fetch(verificationOutcomeRequest(u"ABCD0905.C03"_s)).result, u"ESITO NEGATIVO"_s);
    EXPECT_TRUE(op.texts().isEmpty());
    EXPECT_EQ(details(), QByteArray());
}

} // namespace
