/*
 * Puts the inherited punch screen on a designed face: the constructor moves the result labels into
 * the panel cara->Ventana, and the overrides pass the steps of a punch on to that face. The list
 * cara->nGrid1 holds the day's late arrivals. CargarRetardos rebuilds it at opening and on a new
 * date, and alRetardo adds one person in between. Both add rows through agregaRetardo, which does
 * not sort, so each sorts afterwards.
 */
#include "devices/terminales/PRO_LECTRJ_DISE.h"

#include "controls/nGrid.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "devices/terminales/FechaFoto.h"
#include "devices/terminales/RelojTerminal.h"
#include "engine/cHorario.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

namespace kv::devices {

namespace {
// The static is built at first use, and the returned reference lets setAbreDocumento replace the
// one handler that all instances share.
std::function<void(const QString&)>& diseAbre()
{
    static std::function<void(const QString&)> f;
    return f;
}
} // namespace

void PRO_LECTRJ_DISE::setAbreDocumento(std::function<void(const QString&)> f)
{
    // An empty function brings back the desktop's own opening, because despuesDeChecar tests the
    // handler before calling it.
    diseAbre() = std::move(f);
}

PRO_LECTRJ_DISE::PRO_LECTRJ_DISE(QWidget* parent) : PRO_LECTRJ(parent)
{
    setObjectName(QStringLiteral("PRO_LECTRJ_DISE"));
    m_modulo = objectName();
    cara = std::make_unique<CaraDisenada>(this, QStringLiteral("Personas con retardo:"));
    // the face has its own bottom strip, and its result panel no room for the captions
    for (const char* n : {"Label1", "lblCapEntrada", "lblCapSalida", "lblCapNombre"}) delete findChild<QLabel*>(QString::fromLatin1(n));
    lblNumTar->setGeometry(330, 134, 100, 40);
    // The result labels go into the panel laid over the cards.
    struct Sitio {
        QWidget* w;
        QRect r;
    };
    const Sitio sitios[] = {{slblEntrada, {10, 60, 200, 40}},  {slblSalida, {230, 60, 200, 40}},
                            {slblEmpleado, {10, 110, 440, 40}}, {slblMensaje, {10, 155, 440, 100}},
                            // two lines of observation (a counted late arrival), below the photo
                            {lblObs, {10, 296, 640, 56}},       {lblObs2, {10, 356, 440, 80}},
                            {sFoto, {460, 60, 190, 230}}};
    for (const Sitio& s : sitios) {
        // setParent hides the widget, so show() has to follow, and the geometry is set after it
        // because the table's coordinates are relative to the panel.
        s.w->setParent(cara->Ventana);
        s.w->setGeometry(s.r);
        s.w->show();
    }
    nGrid& g = *cara->nGrid1;
    g.setCols(2);
    g.setColHeader(1, QStringLiteral("Nombre"));
    g.setColWidth(1, 220);
    g.setColHeader(2, QStringLiteral("Min."));
    g.setColWidth(2, 60);
    g.setColEditType(2, Colnumeros); // sorted by minutes, not as text
    m_chkEjecuta = RutinasAsistencia::RegisterGet(QStringLiteral("CHKEJECUTA"));
    cara->abrir();
    CargarRetardos();
}

PRO_LECTRJ_DISE::~PRO_LECTRJ_DISE() = default;

void PRO_LECTRJ_DISE::tmr3sec_Timer()
{
    // A minimized window drops the whole inherited tick, not just a part of it.
    if (isMinimized()) return;
    PRO_LECTRJ::tmr3sec_Timer();
}

void PRO_LECTRJ_DISE::cambioDeDia()
{
    if (!cara) return; // the frame's first tick comes before the face exists
    cara->recargaCumpleanos();
    CargarRetardos();
}

void PRO_LECTRJ_DISE::ReiniciaControles()
{
    PRO_LECTRJ::ReiniciaControles();
    if (cara) cara->reinicia();
}

QString PRO_LECTRJ_DISE::enPalabras(const QString& base) const
{
    // Both texts are matched whole: the first loses its final period, the second its accent, and
    // others pass unchanged. If the inherited wording changes, the match silently stops applying.
    if (base == QLatin1String("El empleado no tiene horario establecido. Por favor verifique con su supervisor."))
        return base.chopped(1);
    if (base == QStringLiteral("Falló la lectura de huella")) return QStringLiteral("Fallo la lectura de huella");
    return base;
}

void PRO_LECTRJ_DISE::alIdentificar()
{
    cara->muestraPanel(stxtEmpleado->text(), lblNumTar->text());
}

bool PRO_LECTRJ_DISE::aceptaHuella() const
{
    // A finger starts nothing while the result panel is up. isHidden() reports the panel's own
    // hidden state, so a minimized screen does not count as a hidden panel.
    return cara && cara->Ventana->isHidden();
}

void PRO_LECTRJ_DISE::despuesDeChecar()
{
    const QString doc = m_chkEjecuta.trimmed();
    if (doc.isEmpty()) return;
    // fromUserInput takes a file path as well as a web address.
    if (auto& f = diseAbre()) f(doc);
    else QDesktopServices::openUrl(QUrl::fromUserInput(doc));
}

void PRO_LECTRJ_DISE::alRetardo(long, const QString& nombre, int minutos)
{
    agregaRetardo(nombre, minutos);
    // With 20 and 5 minutes listed, a new 12 is appended as row 3 and this sort moves it to row 2.
    cara->nGrid1->SortColumn(2, false, 1, cara->nGrid1->Rows());
}

// One more row at the end of the list.
void PRO_LECTRJ_DISE::agregaRetardo(const QString& nombre, int minutos)
{
    nGrid& g = *cara->nGrid1;
    const long fila = g.Rows() + 1;
    // Rows count from 1, and the new one must exist before its cells are written.
    g.setRows(fila);
    g.setTextMatrix(fila, 1, sinDiagonal(nombre));
    g.setTextMatrix(fila, 2, minutos);
}

void PRO_LECTRJ_DISE::CargarRetardos()
{
    // Leaves before redrawing is switched off, since only the end of the method switches it on
    // again.
    if (!m_horario || !cara) return;
    nGrid& g = *cara->nGrid1;
    g.setReDraw(false);
    g.Clear();
    const QDate hoy = terminal::ahora().date();
    // The sum keeps movements with at least one entry; a NULL in either column makes the sum NULL
    // and drops the row.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT CE.NNOM, RM.REG_FCH, RM.REG_ENTRADA1, RM.REG_ENTRADA2, CE.NPERCVE, "
                                                  "RM.REG_TURNO FROM [REGISTRO MOVIMIENTOS] AS RM INNER JOIN "
                                                  "[CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = RM.REG_EMPCVE WHERE RM.REG_FCH = ")
                                       + Sql::sqlDate(hoy)
                                       + QStringLiteral(" AND (RM.REG_ENTRADA1 + RM.REG_ENTRADA2) > 0 AND CE.NVIGENTE = ")
                                       + Sql::SqlTrue(),
                                   {}, {m_modulo, QStringLiteral("CargarRetardos")});
    m_horario->Leer();
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        // Integer division drops the last digit of the stored value: 4859 becomes 485.
        const int e1 = int(rs.toLong(QStringLiteral("REG_ENTRADA1"))) / 10, e2 = int(rs.toLong(QStringLiteral("REG_ENTRADA2"))) / 10;
        const int dia = rs.toDate(QStringLiteral("REG_FCH")).dayOfWeek();
        const int m = m_horario->minutosTarde(int(rs.toLong(QStringLiteral("REG_TURNO"))), dia, e1, 0, e2, 0,
                                              int(rs.toLong(QStringLiteral("NPERCVE"))));
        if (m > 0) agregaRetardo(rs.text(QStringLiteral("NNOM")), m);
    }
    // One sort after the loop serves all rows; an empty list would give the range 1 to 0, so it is
    // skipped.
    if (g.Rows() > 0) g.SortColumn(2, false, 1, g.Rows());
    g.setReDraw(true);
}

} // namespace kv::devices
