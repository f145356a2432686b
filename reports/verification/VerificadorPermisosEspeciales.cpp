/*
 * Lists the captured special permits of a period, with hours, units or amount, and comment.
 * imprimir builds a filter from the selections, espConsulta turns it into the statement, and the
 * rows are printed while the recordset is read. EspCorrida holds the state of one run: inicia must
 * come first, then fila for each row, then total. fila drops rows that fail the additional data or
 * status tests before they can open a heading or be counted, and horas supplies the hours column.
 */
#include "reports/verification/VerificadorPermisosEspeciales.h"

#include "controls/nConnection.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tCacheIncidencias.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "reports/frame/CorteGrupos.h"

namespace kv::reports {

namespace {
const QString kEspModulo = QStringLiteral("REP_INCIDENCIAS");
namespace RA = RutinasAsistencia;

void espVacias(sPrinter& p, int n)
{
    for (int i = 0; i < n; ++i) p.Imprime(QString());
}
} // namespace

double VerificadorPermisosEspeciales::horas(int inicio, int fin)
{
    const QTime a = RA::Int2Time(inicio, 1), b = RA::Int2Time(fin, 1);
    // A time that converts to 00:00 counts as missing, just like a zero or negative value, so a
    // shift starting or ending exactly at midnight gives 0.
    if (inicio <= 0 || fin <= 0 || a == QTime(0, 0) || b == QTime(0, 0)) return 0;
    int minutos = a.secsTo(b) / 60;
    // A negative difference means the end falls on the next day. From 22:00 to 06:00 is -960
    // minutes; adding 1440 gives 480, or 8 hours. Equal times give 0, not 24.
    if (minutos < 0) minutos += 1440;
    return RA::FNredo2(minutos / 60.0);
}

namespace {

// The statement of the run: the period, the employee and kind selections and the order.
QString espConsulta(const VerificadorPermisosEspeciales::Opciones& o, const kv::FiltroEmpleados& filtro, QVariantList& valores)
{
    QString cond;
    if (o.inicio == o.fin) {
        cond = QStringLiteral(" (INC_FECHA = ?) ");
        // Values are appended in the order of the question marks: date or dates here, then those
        // of the filter below.
        valores << Sql::fechaParam(o.inicio);
    } else {
        cond = QStringLiteral(" (INC_FECHA BETWEEN ? AND ?)");
        valores << Sql::fechaParam(o.inicio) << Sql::fechaParam(o.fin);
    }
    if (!filtro.condicion().isEmpty()) {
        cond += QStringLiteral(" AND ") + filtro.condicion();
        valores += filtro.valores();
    }
    // Department order leaves the payroll out, as does the key that fila gives to m_grupos; the
    // two must change together.
    const QString orden = o.orden == verif::Alfabetico    ? QStringLiteral(" ORDER BY NNOM, NTRAB, INC_FECHA, Inc_Reg ASC")
                          : o.orden == verif::Departamental ? QStringLiteral(" ORDER BY NCCTO, NDEP, NTRAB, INC_FECHA, Inc_Reg ASC")
                                                            : QStringLiteral(" ORDER BY NTRAB, INC_FECHA, Inc_Reg ASC");
    return QStringLiteral("SELECT EM.NTRAB, EM.NNOM, RI.*, EM.NCCTO, EM.NDEP, EM.NNOMI, EM.NVIGENTE, EM.NDATOS_ADICIONALES "
                          "FROM [REGISTRO INCIDENCIAS] AS RI LEFT JOIN [CATALOGO EMPLEADOS] AS EM ON RI.INC_EMPCVE = EM.NTRAB WHERE ")
           + cond + orden;
}

// One printing run: the catalogues, the department headings and the lines.
class EspCorrida {
public:
    // Keeps references to the options and the printer, so both must outlive the run. The
    // catalogues are read here, before any row needs a name.
    EspCorrida(const VerificadorPermisosEspeciales::Opciones& o, sPrinter& p)
        : m_o(o), m_p(p), m_departamental(o.orden == verif::Departamental), m_nombreDepto(m_cctos)
    {
        m_cctos.Leer();
        m_tipos.Leer();
    }

    // Counts permit lines only; headings and comment lines are not included. imprimir copies it
    // out at the end.
    int lineas = 0;

    void inicia();
    void fila(const nRecordset& rs);
    void total();

private:
    void encabezadoGrupo(long nomi, long cc, long dep);
    void linea(const nRecordset& rs, long nomi, long cc, long dep);
    void comentario(const QString& texto);

    const VerificadorPermisosEspeciales::Opciones& m_o;
    sPrinter& m_p;
    const bool m_departamental;
    tCacheCCostos m_cctos;
    tCacheIncidencias m_tipos;
    // Built from m_cctos, so it has to stay declared after it: members are initialised in
    // declaration order.
    verif::NombreDepartamento m_nombreDepto;
    // A heading per cost centre and department, the listing's order; the payroll is not in it.
    CorteGrupos<int> m_grupos {{}};
    // Employee of the last line printed; while it repeats, the number and name are left blank.
    long m_ultimo = -1;
};

void EspCorrida::inicia()
{
    m_p.IniciaReporte();
    m_p.Titulo(m_o.titulo + QStringLiteral(" del ") + RA::Date2Str(m_o.inicio, 12) + QStringLiteral(" al ") + RA::Date2Str(m_o.fin, 12));
    // Each heading over the values the lines write at their columns (the widths serve no cell here).
    m_p.AgregaEncabezadoEn(QStringLiteral("Nomi |CC| DP |Empleado |Nombre                         |F e c h a    |Tipo per.                  |Desde |Hasta |Horas| Uni/Imp"),
                           {1, 7, 10, 15, 25, 57, 71, 99, 106, 113, 123});
    m_p.AgregaEncabezadoEn(QStringLiteral("     |  |    |         |                               |Comentarios"), {0, 0, 0, 0, 0, 57});
    m_p.AnchosColumnas(QStringLiteral("8,8,8,12,10,38,38,18,7,7,8,11"));
}

void EspCorrida::fila(const nRecordset& rs)
{
    const long nomi = long(rs.toLong(QStringLiteral("NNOMI")));
    const long cc = long(rs.toLong(QStringLiteral("NCCTO")));
    const long dep = long(rs.toLong(QStringLiteral("NDEP")));
    if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), m_o.adicional1, m_o.adicional2)) return;
    if (!pasaEstatus(m_o.imprimir, rs.value(QStringLiteral("NVIGENTE")))) return;
    // The payroll goes in as 0 so that a change of payroll alone opens no heading. The heading
    // shows the payroll of the row that opened the group.
    if (m_departamental && m_grupos.fila({0, cc, dep})) encabezadoGrupo(nomi, cc, dep);
    linea(rs, nomi, cc, dep);
    comentario(rs.text(QStringLiteral("INC_COMENTARIO")));
}

void EspCorrida::encabezadoGrupo(long nomi, long cc, long dep)
{
    const QString nombre = m_nombreDepto(cc, dep);
    m_p.Estilo(11);
    verif::finLinea(m_p);
    m_p.ImprimeNumero(nomi, 4, 0, false, false, 0, 1);
    m_p.ImprimeNumero(cc, 3, 0, false, false, 0, 1);
    m_p.ImprimeNumero(dep, 3, 0, false, false, 0, 1);
    m_p.Imprime(nombre, 60, 25);
    verif::finLinea(m_p);
    m_p.Estilo(12);
}

void EspCorrida::linea(const nRecordset& rs, long nomi, long cc, long dep)
{
    const int clave = int(rs.toLong(QStringLiteral("INC_CONCVE")));
    // Buscar leaves the entry it finds in m_tipos, so Nombre is read only after a hit; an unknown
    // kind prints an empty cell.
    const QString tipo = m_tipos.Buscar(clave) ? m_tipos.Nombre : QString();
    const long empleado = long(rs.toLong(QStringLiteral("INC_EMPCVE")));
    if (empleado != m_ultimo) {
        verif::finLinea(m_p);
        // In department order these three keys are in the group heading instead.
        if (!m_departamental) {
            m_p.ImprimeNumero(nomi, 4, 0, false, false, 0, 1);
            m_p.ImprimeNumero(cc, 3, 0, false, false, 0, 1);
            m_p.ImprimeNumero(dep, 3, 0, false, false, 0, 1);
        }
        m_p.ImprimeNumero(empleado, 9, 0, false, false, 14, 2);
        m_p.Imprime(verif::nombreEmpleado(rs), 30, 20);
        m_ultimo = empleado;
    } else {
        // A further permit of the employee starts at the date's column (empty cells here took
        // the columns after the name's and pushed the line to the right edge).
        m_p.Imprime(QString(), 38, 19);
    }
    const int hIni = int(rs.toLong(QStringLiteral("INC_HINICIO"))), hFin = int(rs.toLong(QStringLiteral("INC_HFIN")));
    m_p.Imprime(RA::Date2Str(rs.toDate(QStringLiteral("INC_FECHA")), 14), 14, 57);
    m_p.Imprime(tipo, 25, 71);
    m_p.Imprime(RA::IntTime2str(hIni), 5, 99);
    m_p.Imprime(RA::IntTime2str(hFin), 5, 106);
    m_p.ImprimeNumero(VerificadorPermisosEspeciales::horas(hIni, hFin), 5, 2, false, false, 113);
    m_p.ImprimeNumero(rs.toDouble(QStringLiteral("INC_VALOR")), 12, 2, false, false, 120);
    m_p.SaltoLinea();
    ++lineas;
}

// The permit's comment under its line, 70 characters a line.
void EspCorrida::comentario(const QString& texto)
{
    // A comment of blanks only prints nothing, not even the closing blank line.
    if (texto.trimmed().isEmpty()) return;
    // Cuts by position, not at words: 150 characters print as lines of 70, 70 and 10.
    for (int i = 0; i < texto.size(); i += 70) {
        espVacias(m_p, 5);
        m_p.Imprime(texto.mid(i, 70), 70, 57);
        m_p.SaltoLinea();
    }
    m_p.Imprime(QString());
    m_p.SaltoLinea();
}

// Also printed when no row passed, showing 0, and after a cancelled run, showing the lines printed
// so far.
void EspCorrida::total()
{
    verif::finLinea(m_p);
    espVacias(m_p, 5);
    m_p.Imprime(QStringLiteral("Total General : ") + QString::number(lineas), 30, 30);
    m_p.SaltoLinea(1);
}

} // namespace

bool VerificadorPermisosEspeciales::imprimir(Opciones& o)
{
    m_lineas = 0;
    if (!periodoCorrecto(o.inicio, o.fin, o.titulo)) return false;
    agregaDepartamento(o.depto, o.cuentaDepto);
    kv::FiltroEmpleados filtro(QString(), kv::FiltroEmpleados::Derechos::consulta());
    filtro.setAgrupador(o.agrupador, kv::FiltroEmpleados::GrupoNoExcluido);
    if (!filtrar(filtro, o.intervalos(QStringLiteral("INC_EMPCVE")), o.titulo)) return false;
    // Adds the kind condition to the same filter as the employee selections. Both calls must come
    // before espConsulta, which reads the condition and its values.
    if (!filtrar(filtro, {{QStringLiteral("INC_CONCVE"), &o.permiso, QStringLiteral("Permiso especial")}}, o.titulo)) return false;
    QVariantList valores;
    const QString sql = espConsulta(o, filtro, valores);
    nRecordset rs = kv::sql::abrir(sql, valores, {kEspModulo, QStringLiteral("Reporte")});
    // Returns before the printer is started, so a failed read begins no report.
    if (!rs.ok()) return false;

    sPrinter& p = kv::printer();
    EspCorrida corrida(o, p);
    corrida.inicia();
    for (; !rs.eof(); rs.moveNext()) {
        if (verif::cancelado(p)) break;
        corrida.fila(rs);
    }
    corrida.total();
    m_lineas = corrida.lineas;
    p.TerminaReporte();
    return true;
}

} // namespace kv::reports
