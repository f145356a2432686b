/*
 * Prepares a pre-payroll run and passes its results on. Before the run it restores the saved
 * options, reads each company's absence settings, checks the dates and stores the calculation
 * period. During the run SalidasPrenomina relays each employee to its outputs in the order they
 * were added, and is asked between employees whether to stop; fin then closes them all. A separate
 * query supplies the calculation dates of the preceding period.
 */
#include "payroll/prenomina/InicioPrenomina.h"
#include "core/Registro.h"

#include "controls/nConnection.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "personnel/EmpresasNomina.h"

#include <QCoreApplication>

namespace kv::payroll {

namespace inicioprenomina {

const QString kModulo = QStringLiteral("REP_PRENOMINA");

// The conversion to int drops any fraction in the stored text.
int numeroRegistro(const QString& clave) { return int(RutinasAsistencia::dval(RutinasAsistencia::RegisterGet(clave))); }

} // namespace inicioprenomina

using namespace inicioprenomina;

OpcionesPrenomina opcionesAlAbrir()
{
    OpcionesPrenomina o = leerOpciones();
    // Exactly one bar means the stored value has just two fields. The output options then go back
    // to their defaults, while the remaining options stay as leerOpciones gave them.
    if (RutinasAsistencia::RegisterGet(QStringLiteral("REP_PRENOM")).count(QLatin1Char('|')) == 1) {
        const OpcionesPrenomina d;
        o.archivoSalida = d.archivoSalida;
        o.exportarArchivo = d.exportarArchivo;
        o.exportarAPaylorn = d.exportarAPaylorn;
        o.tipoNomina = d.tipoNomina;
        o.selEmpresa = d.selEmpresa;
        o.exportarMovimientos = d.exportarMovimientos;
        o.usarTabs = d.usarTabs;
        o.exportarTxt = d.exportarTxt;
        o.archivoSAP = d.archivoSAP;
    }
    return o;
}

FaltasEmpresa leerFaltasEmpresa(int empresa)
{
    FaltasEmpresa f;
    f.empresa = empresa;
    namespace EN = kv::personnel::EmpresasNomina;
    // claveRegistro builds each key from the company number, so every company keeps its own
    // concepts and payroll selection.
    f.concepto = numeroRegistro(EN::claveRegistro(empresa, QStringLiteral("EMPCONCF")));
    f.conceptoSeptimo = numeroRegistro(EN::claveRegistro(empresa, QStringLiteral("EMPCONCF7")));
    f.nominas = RutinasAsistencia::RegisterGet(EN::claveRegistro(empresa, QStringLiteral("EMPNOMIF"))).trimmed();
    return f;
}

bool verificaInicio(const OpcionesPrenomina& o)
{
    // The order is tested only when both dates are valid; a missing date does not stop the run
    // here.
    if (o.fechaInicial.isValid() && o.fechaFinal.isValid() && o.fechaInicial > o.fechaFinal) {
        MsgBox(QStringLiteral("La fecha de inicio del período es mayor a la fecha de fin del período. Por favor verifique."), vbExclamation);
        return false;
    }
    // A zero margin only brings up a warning; the result is still true and the run can go on.
    if (ConfigEmpresa().ETANTICIP == 0)
        MsgBox(QStringLiteral("El prarámetro Margen de checada anticipada no puede ser cero. Favor de corregir. Menú ")
                   + kv::menu::ruta::ParametrosSistema + QStringLiteral(", Reloj checador."),
               vbExclamation);
    return true;
}

bool guardaPeriodoCalculo(tCatPeriodos& periodos, int tipoNomina, const QDate& inicio, const QDate& fin)
{
    // Type 1 is turned away here, although periodosCalculoAnterior accepts it; false therefore
    // means either a type out of range or a failed update.
    if (tipoNomina < 2 || tipoNomina > tUsuarios::kTiposNomina) return false;
    const int numero = Usuario().NOMINA_IPNO(tipoNomina);
    if (!periodos.ActualizaPeriodoCAlculo(tipoNomina, numero, inicio, fin)) return false;
    // The search comes after the update, so periodos is positioned on the period just written.
    periodos.Buscar(tipoNomina, numero);
    return true;
}

// ---- Outputs ----

SalidasPrenomina::SalidasPrenomina(sPrinter& impresora) : m_impresora(impresora) {}

void SalidasPrenomina::agrega(std::unique_ptr<ConsumidorPrenomina> c)
{
    // Null outputs are dropped here, which lets the loops below call each entry without a check.
    // The list owns what it keeps.
    if (c) m_salidas.push_back(std::move(c));
}

void SalidasPrenomina::empleado(const EmpleadoCorrida& e)
{
    for (auto& s : m_salidas) s->empleado(e);
}

void SalidasPrenomina::fin(const AvisosPrenomina& avisos, const TotalesConcepto& totales, bool cancelado)
{
    for (auto& s : m_salidas) s->fin(avisos, totales, cancelado);
    // The flag belongs to the printer object and outlives the run; left set, it would make the
    // next run's first cancelado call return true.
    m_impresora.setCancelado(false);
}

bool SalidasPrenomina::cancelado()
{
    // The cancel button of the window's bar sets the flag between two employees.
    QCoreApplication::processEvents();
    // The flag is read after the pending events have run, so a click made while the last employee
    // was calculated already counts.
    if (m_impresora.Cancelado()) return true;
    for (auto& s : m_salidas)
        if (s->cancelado()) return true;
    return false;
}

// ---- Calculation dates of the previous period ----

bool periodosCalculoAnterior(int tipoNomina, std::vector<FilaPeriodoCalculo>& filas)
{
    filas.clear();
    // A type out of range is not an error: the list is empty and the result true. False is kept
    // for a failed read.
    if (tipoNomina < 1 || tipoNomina > tUsuarios::kTiposNomina) return true;
    int numero = Usuario().NOMINA_IPNO(tipoNomina);
    // Period 8 looks up 7, but period 1 has no predecessor in the numbering and looks up itself.
    if (numero > 1) --numero;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT IPNO, IPNOM, IPFECI, IPFECF, IPFECIPRE, IPFECFPRE FROM [CATALOGO PERIODOS] "
                                                  "WHERE IPTIPO = ? AND IPNO = ? ORDER BY IPNO"),
                                   {tipoNomina, numero}, kv::sql::Donde(QStringLiteral("PRO_PERCALC"), QStringLiteral("Buscarperiodo")));
    if (!rs.ok()) return false;
    const QDate base(1900, 1, 1);
    const auto fecha = [&](const char* c) { return nConnection::toDateTime(rs.value(QString::fromLatin1(c))).date(); };
    for (; !rs.eof(); rs.moveNext()) {
        FilaPeriodoCalculo f;
        f.ipno = int(rs.toLong(QStringLiteral("IPNO")));
        f.nombre = rs.text(QStringLiteral("IPNOM"));
        const QDate iniPre = fecha("IPFECIPRE"), finPre = fecha("IPFECFPRE");
        // A calculation date on or before 1 January 1900 counts as not set and the period's own
        // date is used. Start and end are chosen separately, so one row can mix both kinds.
        f.inicio = iniPre.isValid() && iniPre > base ? iniPre : fecha("IPFECI");
        f.fin = finPre.isValid() && finPre > base ? finPre : fecha("IPFECF");
        filas.push_back(f);
    }
    return true;
}

} // namespace kv::payroll
