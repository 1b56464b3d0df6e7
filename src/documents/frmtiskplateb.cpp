/*
 * Lists every payment with its owner, dog, date, amount, method and account. The output is either
 * a landscape word-processor table laid out with tab stops or a set of HTML records. Both runs
 * read the same rows through readPayments and record the Uhrady IDs they actually put out in
 * m_exportedPayments, which PaymentsExported mirrors. When the dialog closes, MarkPaymentsPrinted
 * offers to set Printed on exactly those IDs in one transaction.
 */
#include "frmtiskplateb.h"

#include "database.h"
#include "errorguard.h"
#include "fees.h"
#include "helpers.h"
#include "messages.h"
#include "odtdocument.h"
#include "sharedstate.h"
#include "textcolumns.h"

using namespace tamlo;

namespace {

const QStringList PaymentHeadings = {QStringLiteral("Majitel"), QStringLiteral("Pes"),      QStringLiteral("Datum"),
                                     QStringLiteral("Částka"),  QStringLiteral("Uhrazeno"), QStringLiteral("Účet")};
constexpr double ColumnGapCm = 0.4;

// id is kept beside the texts so that a run can remember which payments it put out.
struct PaymentLine
{
    int id;
    QStringList values; // owner, dog, date, amount, method, account
};

QString ownerText(const DbRow &row)
{
    return ownerWithTown(row.text("Prijmeni"), row.text("OwnerName"), row.text("Mesto"));
}

// The date, with the time of day when it is not midnight.
QString paymentDate(const DbRow &row)
{
    const QDateTime when = row.dateTime("Datum");
    // An invalid or null date gives empty text. A midnight time prints the date alone, and any
    // other time adds the clock with an unpadded hour, e.g. 9:05:30.
    if (!when.isValid())
        return {};
    const QString date = shortDateText(when.date());
    return when.time() == QTime(0, 0) ? date : date + u' ' + when.time().toString(QStringLiteral("H:mm:ss"));
}

// Payments of dogs and owners that still exist, by owner and then in the order they were taken.
QList<PaymentLine> readPayments(const Database &db)
{
    QList<PaymentLine> lines;
    const QList<DbRow> rows = db.select(QStringLiteral(
        "SELECT Uhrady.ID AS UID, Uhrady.Datum, Uhrady.Kc, Uhrady.Uhrada, Uhrady.Ucet, Psi.Jmeno, Psi.ChovnaStanice, "
        "Majitele.Prijmeni, Majitele.Jmeno AS OwnerName, Majitele.Mesto FROM Uhrady "
        "JOIN Psi ON Psi.ID = Uhrady.ID_Psa JOIN Majitele ON Majitele.ID = Psi.MajitelID "
        "ORDER BY Majitele.ID, Uhrady.ID"));
    for (const DbRow &row : rows)
        lines.append({row.integer("UID"),
                      {ownerText(row), row.text("Jmeno") + u' ' + row.text("ChovnaStanice"), paymentDate(row),
                       MoneyFormat(row.money("Kc")), paymentMethodName(row.integer("Uhrada")), row.text("Ucet")}});
    return lines;
}

// Each column starts where the widest heading or value before it ends, so that a payment is one line.
QList<TabStop> paymentTabStops(const QList<PaymentLine> &payments, double lineWidthCm)
{
    TabColumns columns(PaymentHeadings.size());
    // Headings are measured in bold and values in regular 9 pt Arial, matching the fonts
    // PrintPayments types them in. Measuring in any other font would misplace the stops.
    columns.measure(PaymentHeadings, TextWidth(CharFormat::arial(9, true)));
    const TextWidth valueWidth(CharFormat::arial(9, false));
    for (const PaymentLine &payment : payments)
        columns.measure(payment.values, valueWidth);
    return columns.tabStops(ColumnGapCm, lineWidthCm);
}

} // namespace

frmTiskPlateb::frmTiskPlateb(Database &db, const AppPaths &paths, QWidget *parent)
    : DocumentDialog(db, paths,
                     {.objectName = QStringLiteral("frmTiskPlateb"),
                      .caption = QStringLiteral("Platby"),
                      .startCaption = QStringLiteral("Tisk"),
                      .closeCaption = QStringLiteral("Storno"),
                      .progressText = QStringLiteral("Export plateb")},
                     parent)
{
    setNoOptions();
}

void frmTiskPlateb::PrintPayments()
{
    const QList<PaymentLine> payments = readPayments(db());
    OdtDocument document;
    // Landscape is set before lineWidthCm is read, so the stops are fitted to the wider line. They
    // go on the paragraph format before anything is typed, so the headings and every payment line
    // share them.
    document.pageSetup().setLandscape(true);
    for (const TabStop &stop : paymentTabStops(payments, document.pageSetup().lineWidthCm()))
        document.paragraphFormat().addTabStop(stop);
    document.font() = CharFormat::arial(9, true);
    document.typeText(PaymentHeadings.join(u'\t') + u'\t');
    document.font().bold = false;
    document.typeParagraph();
    QList<int> listed;
    forEachRecord(payments.size(), [&](qint64 i) {
        document.typeText(payments.at(i).values.join(u'\t') + u'\t');
        document.typeParagraph();
        listed << payments.at(i).id;
    });
    // Only payments whose lines were typed are remembered, and only when saveAndOpen succeeds, so
    // a failed save adds nothing. IDs from earlier runs stay in the set.
    if (saveAndOpen(document, QStringLiteral("Platby")))
        m_exportedPayments.unite(QSet<int>(listed.cbegin(), listed.cend()));
    // The flag reflects every run so far, not just this one.
    PaymentsExported = !m_exportedPayments.isEmpty();
}

void frmTiskPlateb::ExportPaymentsHtml()
{
    const QList<PaymentLine> payments = readPayments(db());
    const QStringList names = {QStringLiteral("_majitel_"), QStringLiteral("_jmenopsa_"), QStringLiteral("_datum_"),
                               QStringLiteral("_kc_"),      QStringLiteral("_uhrada_"),   QStringLiteral("_ucet_")};
    QList<Placeholders> records;
    for (const PaymentLine &payment : payments) {
        Placeholders values;
        for (int i = 0; i < names.size(); ++i)
            values.append({names.at(i), payment.values.at(i)});
        records.append(values);
    }
    // exportHtmlRecords reports how many records it wrote, and that many payments from the front
    // of the list are marked. This relies on records being in the same order as payments.
    const qint64 written = exportHtmlRecords(QStringLiteral("Platby.html"), htmlOutputPath(), records);
    for (qint64 i = 0; i < written; ++i)
        m_exportedPayments.insert(payments.at(i).id);
    PaymentsExported = !m_exportedPayments.isEmpty();
    // MarkPaymentsPrinted uses windowTitle() as its question's caption, so after this export the
    // question shows this title.
    setWindowTitle(QStringLiteral("Export plateb"));
}

// Asked only when a run put payments out; marks exactly those, all or none.
void frmTiskPlateb::MarkPaymentsPrinted()
{
    if (m_exportedPayments.isEmpty())
        return;
    const auto answer = ui::Messages::question(
        this, windowTitle(), QStringLiteral("Označit všechny vyexportované platby jako 'vytištěné'?"));
    if (answer != QMessageBox::Yes)
        return;
    // The updates share one transaction that is committed only after the last one.
    ui::guarded(this, [this] {
        Transaction transaction(db());
        for (const int id : std::as_const(m_exportedPayments))
            db().exec(QStringLiteral("UPDATE Uhrady SET Printed = 1 WHERE ID = ?"), {id});
        transaction.commit();
    });
}
