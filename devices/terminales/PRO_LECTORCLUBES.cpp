/*
 * Adapts the time-clock screen to a club by replacing steps of PRO_LECTRJ, which keeps the
 * handling of the reading itself. The overrides swap the wording, show the member's note, expiry
 * and balance, add a second picture and clear all of it on reset. CargarRetardos fills the grid of
 * earlier accesses and is called with the member's number through antesDeRepeticion. The labels
 * and the grid keep their contents between calls, so a new member's data is clean only if
 * ReiniciaControles ran before.
 */
#include "devices/terminales/PRO_LECTORCLUBES.h"

#include "controls/nAdo.h"
#include "controls/nGrid.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"
#include "engine/RutinasAsistenciaMotor.h"

#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QPixmap>

namespace kv::devices {


PRO_LECTORCLUBES::PRO_LECTORCLUBES(QWidget* parent) : PRO_LECTRJ(parent)
{
    setObjectName(QStringLiteral("PRO_LECTORCLUBES"));
    // A right-hand column for the member's data and a strip below for the accesses.
    setMinimumSize(1100, 720);
    QDialog::resize(1100, 720);
    Label3 = etiquetaTerminal(this, "Label3", {800, 10, 280, 30}, 16);
    Label4 = etiquetaTerminal(this, "Label4", {800, 45, 280, 30}, 16);
    Image5 = etiquetaTerminal(this, "Image5", {800, 150, 200, 240});
    Image5->setScaledContents(true);
    lblUltimos = etiquetaTerminal(this, "Label2_2", {20, 560, 300, 25});
    lblUltimos->setText(QStringLiteral("Últimos accesos"));
    nGrid1 = new nGrid(this);
    nGrid1->setObjectName(QStringLiteral("nGrid1"));
    nGrid1->setGeometry(20, 590, 1060, 120);
    nGrid1->setCols(4);
    // The member's earlier accesses: number, name, date and time of entry, month.
    const char* titulos[] = {"Socio", "Nombre", "Fecha y hora", "Mes"};
    const int anchos[] = {80, 420, 180, 120};
    for (int c = 0; c < 4; ++c) {
        // Grid columns count from 1 while the arrays count from 0. CargarRetardos writes by these
        // column numbers, so a new order must be changed in both places.
        nGrid1->setColHeader(c + 1, QString::fromUtf8(titulos[c]));
        nGrid1->setColWidth(c + 1, anchos[c]);
    }
    nGrid1->setAllowEdit(false);
    nGrid1->setAllowInsert(false);
    lblObs2->clear();
    Label3->clear();
    Label4->clear();
}

void PRO_LECTORCLUBES::ReiniciaControles()
{
    // The base resets its own controls first; those added here are unknown to it and would
    // otherwise keep the previous member's data.
    PRO_LECTRJ::ReiniciaControles();
    Label3->clear();
    Label4->clear();
    Image5->clear();
    nGrid1->Clear();
}

// The second picture sits beside the main one as <number>ad.<extension>; without the main
// photo it is cleared, without its own file it stays as it was.
void PRO_LECTORCLUBES::presentaFoto(long empleado)
{
    PRO_LECTRJ::presentaFoto(empleado);
    if (m_fotos.isEmpty()) return;
    QString ext = ConfigEmpresa().FOTO_FMT.trimmed();
    if (ext.isEmpty()) ext = QStringLiteral("JPG");
    // The number is appended directly, so m_fotos has to end with its separator. For member 15 and
    // JPG the files are 15.JPG and 15ad.JPG.
    const QString base = m_fotos + QString::number(empleado);
    if (!QFileInfo::exists(base + QLatin1Char('.') + ext)) {
        Image5->clear();
        return;
    }
    const QString segunda = base + QStringLiteral("ad.") + ext;
    if (QFileInfo::exists(segunda)) Image5->setPixmap(QPixmap(segunda));
}

// Translates a base message by looking up its whole text, case included, and returns it unchanged
// when it has no entry. A message reworded in the base class therefore falls back to its employee
// wording until its key here is changed too.
QString PRO_LECTORCLUBES::enPalabras(const QString& base) const
{
    static const QHash<QString, QString> club = {
        {QStringLiteral("EMPLEADO DADO DE BAJA"), QStringLiteral("Socio DADO DE BAJA")},
        {QStringLiteral("Por favor pase a recursos humanos"), QStringLiteral("Por favor pase a verificar")},
        {QStringLiteral("NO EXISTE EL EMPLEADO"), QStringLiteral("NO EXISTE EL NÚMERO DE SOCIO")},
        {QStringLiteral("No hay huellas digitales registradas para este empleado"),
         QStringLiteral("No hay huellas digitales registradas para este socio")},
        {QStringLiteral("Por favor pase a recursos humanos a"), QStringLiteral("Por favor pase a verificar a")},
        {QStringLiteral("El empleado no tiene horario establecido. Por favor verifique con su supervisor."),
         QStringLiteral("El SOCIO no tiene horario establecido. Por favor verifique con su supervisor.")},
        {QStringLiteral("Empleado Dado de BAJA"), QStringLiteral("SOCIO Dado de BAJA")},
        {QStringLiteral("La entrada fue registrada, por favor pase a recursos humanos"),
         QStringLiteral("La entrada fue registrada, por favor pase a verificar")},
    };
    return club.value(base, base);
}

void PRO_LECTORCLUBES::datosPersona(nRecordset& rs)
{
    lblObs2->setText(sinDiagonal(rs.text(QStringLiteral("NDISP2"))));
    // An empty expiry leaves the label as it was: only the reset clears it.
    const QDate vence = rs.toDate(QStringLiteral("NFECV"));
    // Dates up to the end of 1900 count as no expiry.
    if (vence.isValid() && vence.year() > 1900) Label3->setText(vence.toString(QStringLiteral("dd/MM/yyyy")));
    Label4->setText(RutinasAsistencia::FMTNUM(rs.text(QStringLiteral("NDISP1")).trimmed().toDouble(), 2));
}

void PRO_LECTORCLUBES::CargarRetardos(long clave)
{
    // The left join keeps days whose number has no catalogue row, with an empty name. No order is
    // asked of the database, as the grid sorts at the end.
    nRecordset rs = kv::sql::abrir(
        QStringLiteral("SELECT rm.REG_FCH, rm.REG_EMPCVE, rm.REG_ENTRADA1, ce.NNOM FROM [REGISTRO MOVIMIENTOS] AS rm "
                       "LEFT JOIN [CATALOGO EMPLEADOS] AS ce ON ce.NTRAB = rm.REG_EMPCVE "
                       "WHERE rm.REG_ENTRADA1 > 0 AND rm.REG_EMPCVE = ?"),
        {qlonglong(clave)}, {QStringLiteral("PRO_LECTRJ"), QStringLiteral("CargarRetardos")});
    // Leaving before the redraw is switched off means a failed query does not freeze the grid; its
    // old rows stay.
    if (!rs.ok()) return;
    nGrid1->setReDraw(false);
    nGrid1->setRows(10);
    long n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++n;
        const QDate dia = rs.toDate(QStringLiteral("REG_FCH"));
        const int seg = RutinasAsistencia::Int2Seg(int(rs.toLong(QStringLiteral("REG_ENTRADA1"))), 1);
        nGrid1->setTextMatrix(n, 1, QString::number(rs.toLong(QStringLiteral("REG_EMPCVE"))));
        nGrid1->setTextMatrix(n, 2, sinDiagonal(rs.text(QStringLiteral("NNOM"))));
        // Year first, so that the grid's text order is the order of the days.
        nGrid1->setTextMatrix(n, 3, dia.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(' ')
                                        + QTime(0, 0).addSecs(seg).toString(QStringLiteral("HH:mm")));
        nGrid1->setTextMatrix(n, 4, RutinasAsistencia::Mes2Str(dia.month()));
        // Grows as soon as the last row is used, so the next record has a row to go to: the 10th
        // makes 20 rows, the 20th makes 30. With 25 accesses the 30 rows are cut to 25 after the
        // loop.
        if (n == nGrid1->Rows()) nGrid1->setRows(nGrid1->Rows() + 10);
    }
    nGrid1->setRows(n);
    // The sort covers the filled rows, by the date text of column 3 and descending; with no
    // accesses there is no range to sort.
    if (n > 0) nGrid1->SortColumn(3, false, 1, n);
    nGrid1->setReDraw(true);
}

} // namespace kv::devices
