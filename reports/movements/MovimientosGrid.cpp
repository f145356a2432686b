#include "reports/movements/MovimientosGrid.h"

#include "core/DiasSemana.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "engine/tCacheEmpDescansos.h"
#include "reports/frame/CorteGrupos.h"
#include "reports/frame/RutinasHoras.h"
#include "reports/movements/NoValidas.h"

#include <QCoreApplication>

#include <cmath>
#include <optional>
#include <vector>

namespace kv::reports {

namespace {

namespace RA = RutinasAsistencia;

const QString mgModulo = QStringLiteral("REP_MOVIMIENTOS");
constexpr int kMgAnchoNumero = 10, kMgAnchoNombre = 29;

QString mgPad5(const QString& s) { return s.leftJustified(5, QLatin1Char(' '), true); }
bool mgBlanco(const QString& s) { return s.trimmed().isEmpty(); }

// A stored punch as HHMM (the stored value carries a status digit).
int mgHHMM(qint64 v) { return int(std::lround(double(v) / 10.0)); }

// Edition 20's receipt: one line per weekday row instead of the cells.
struct MgDia20 {
    QDate fecha;
    bool activo = true;
    QString permiso; // the special permit's concept, else the punches
    std::array<QString, 5> ranuras;
};

// One run of the grid: the employee being built, the groups and the counters.
class MgCorrida {
public:
    MgCorrida(MovimientosGrid::Opciones& o, sPrinter& p, const QDate& hasta, bool angosto);
    int empleados = 0, errores = 0;

    // The document and its column headers.
    void inicia();
    long actual() const { return m_ntrab; }
    bool saltando() const { return m_saltar; }
    // A new employee: the status and additional-data filters, his active and rest days.
    void empieza(const nRecordset& rs, int& modoMensaje);
    // A row of the employee without a day row in the period: he stands with number and name only.
    void sinDias();
    // One day row of the employee.
    void dia(const nRecordset& rs);
    // The employee's row (and his receipt).
    void termina();
    // The totals at the end.
    void fin();

private:
    void primerDia();
    void sumaAngosto(int turno, const QDate& fecha, int e1, int s1, int e2, int s2);
    QString estatusDia(const nRecordset& rs, const QDate& fecha, int idx);
    // The name of the day's special-permit concept; the status when the day has none.
    QString conceptoPermiso(const QDate& fecha, const QString& estatus);
    QString nombreCentro(long cc, long dep) { return m_cctos.Buscar(cc, dep) ? m_cctos.m_ICDNOM : QString(); }
    // The employee's own cost centre and department head his receipt.
    void encabezadoRecibo();
    void pieRecibo();
    // The group breaks before a row of the current employee, a closed group, a new one.
    void grupos(bool conDia);
    void cierraGrupo(NivelGrupo n, const LlaveGrupo& k, int cuenta);
    void abreGrupo(const LlaveGrupo& k);
    void totalGrupo(const char* etiqueta, int cuenta);
    void encabezadoGrupo();

    MovimientosGrid::Opciones& m_o;
    sPrinter& m_p;
    QDate m_desde, m_hasta;
    int m_dias;
    bool m_angosto;
    bool m_recibo = false, m_grupos = false, m_edicion20 = false;
    int m_ancho = 25;
    QString m_periodo, m_cabezaRecibo;
    tCacheCCostos m_cctos;
    tCacheEmpDescansos m_descansos;
    cHorario m_h;
    std::vector<bool> m_festivos;

    // The employee.
    long m_ntrab = -1, m_nomina = 0, m_cc = 0, m_dep = 0;
    QString m_nombre, m_texto;
    bool m_saltar = false, m_cabeza = false, m_agregado = false, m_alguno = false, m_flotante = false;
    std::vector<bool> m_activos, m_dDescanso;
    int m_permitidos = 0, m_semana = -1, m_volteadas = 0;
    QDate m_siguiente;
    int m_laborados = 0, m_faltas = 0, m_r = 0, m_ci = 0;
    std::vector<MgDia20> m_dias20; // edition 20's receipt
    double m_tn = 0, m_te = 0;

    // The groups: employees counted in the open department, the key of the row that breaks them
    // (none at the end), whether that row has a day.
    CorteGrupos<int> m_corte{[this](NivelGrupo n, const LlaveGrupo& k, const int& c) { cierraGrupo(n, k, c); },
                             [this](NivelGrupo, const LlaveGrupo& k) { abreGrupo(k); }};
    std::optional<LlaveGrupo> m_llaveNueva;
    bool m_conDia = false, m_pendiente = false;
    QString m_textoGrupo;
};

MgCorrida::MgCorrida(MovimientosGrid::Opciones& o, sPrinter& p, const QDate& hasta, bool angosto)
    : m_o(o), m_p(p), m_desde(o.sel.desde), m_hasta(hasta), m_dias(int(o.sel.desde.daysTo(hasta)) + 1), m_angosto(angosto)
{
    m_recibo = o.recibo;
    m_edicion20 = m_recibo && Insta::swEmpresa == Insta::kEdicion20;
    m_grupos = o.sel.orden == MovimientosGrid::Departamental && !m_recibo;
    m_ancho = angosto ? 12 : 25;
    m_cctos.Leer();
    m_descansos.Leer(hasta, 0, true);
    int cuantos = 0;
    RA::LeerFestivos(m_festivos, m_desde, hasta, cuantos);
    m_festivos.resize(size_t(m_dias), false);
    if (m_recibo) {
        const PeriodoActual pa = periodoActual();
        if (pa.encontrado) m_periodo = pa.nombre;
    }
}

void MgCorrida::inicia()
{
    m_p.IniciaReporte();
    const QString dias = MovimientosGrid::nombresDias(m_desde, m_ancho) + (m_angosto ? QStringLiteral(" T.N.  R F CI T.E.  ") : QString());
    // The header's columns where the rows print: number, name and the seven day cells.
    QString anchos = QStringLiteral("10,29");
    for (int i = 0; i < 7; ++i) anchos += QLatin1Char(',') + QString::number(m_ancho);
    if (m_recibo) {
        m_p.ModoPagina(3);
        m_p.OpcionesPagina(true, false);
        m_p.ConfiguraPagina(-1, 6, 2, 0); // the seven cells need the whole width
        m_p.AnchosColumnas(anchos);
        m_cabezaRecibo = dias;
        return;
    }
    const QString titulo = m_o.sel.titulo;
    m_p.Titulo(titulo.left(40));
    m_p.FechaEncabezado((titulo.mid(27) + QStringLiteral(" del ") + RA::Date2Str(m_desde, 12) + QStringLiteral(" al ")
                         + RA::Date2Str(m_hasta, 12))
                            .trimmed());
    const QString columnas = QStringLiteral("Empleado |N o m b r e                 |") + dias;
    // Under each day the names of its slots: a punch alone in a later slot (an exit without
    // its entry) still stands under a heading, not nearer the next day's name.
    const QString ranura = m_angosto ? QStringLiteral("Ent.  Sal.  ") : QStringLiteral("Ent.  Sal.C Ent.C Sal.   ");
    const QString ranuras = QString(kMgAnchoNumero + kMgAnchoNombre, QLatin1Char(' ')) + ranura.repeated(7);
    if (m_grupos) {
        m_p.AgregaEncabezado(QStringLiteral("Nomi CCto Dpto  Descripción")); // over the group header's fields
        m_p.AgregaEncabezado(columnas);
        m_p.AnchosColumnas(anchos);
        m_p.AgregaEncabezado(ranuras);
    } else {
        m_p.AgregaEncabezado(columnas);
        m_p.AgregaEncabezado(ranuras);
        m_p.AnchosColumnas(anchos);
    }
    if (!m_angosto) m_p.ConfiguraPagina(-1, 8, 1);
}

void MgCorrida::empieza(const nRecordset& rs, int& modoMensaje)
{
    m_ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
    m_saltar = false;
    m_cabeza = false;
    m_agregado = false;
    m_texto.clear();
    m_dias20.clear();
    m_laborados = m_faltas = 0;
    m_tn = m_te = 0;
    m_r = m_ci = 0;
    if (m_o.sel.estatus == MovimientosGrid::VigentesYBajasPeriodo && !rs.toBool(QStringLiteral("NVIGENTE"))) {
        const QDate baja = rs.toDate(QStringLiteral("NEMPFECB"));
        if (baja.isValid() && !Sql::isZeroDate(baja) && baja < m_desde) m_saltar = true;
    }
    if (!m_o.sel.adicionalesCoinciden(rs.text(QStringLiteral("NDATOS_ADICIONALES")))) m_saltar = true;
    if (m_saltar) return;
    m_nomina = long(rs.toLong(QStringLiteral("NNOMI")));
    m_cc = long(rs.toLong(QStringLiteral("NCCTO")));
    m_dep = long(rs.toLong(QStringLiteral("NDEP")));
    m_nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
    QString movtos = rs.text(QStringLiteral("MOVTOS"));
    m_activos.clear();
    if (movtos.trimmed().isEmpty())
        RA::SendErrMsg(QStringLiteral("El empleado ") + QString::number(m_ntrab)
                           + QStringLiteral(" No tiene movimiento de alta o reingreso, por favor verifique"),
                       modoMensaje);
    else RA::GetDiasMovimientos_IMSSAN(m_desde, m_hasta, movtos, m_activos);
    m_activos.resize(size_t(m_dias), false);
    m_descansos.TomaEmpleado(m_ntrab, rs.toBool(QStringLiteral("NDESCVARIABLE")), rs.toBool(QStringLiteral("NDESCFLOTANTE")),
                             rs.text(QStringLiteral("NDIASDESC")), int(rs.toLong(QStringLiteral("NROLCVE"))));
    bool variable = false;
    int programado = 0, cuenta = 0;
    m_dDescanso.clear();
    m_descansos.Buscar(m_ntrab, m_desde, m_hasta, rs.text(QStringLiteral("NDIASDESC")), int(m_cc), int(m_dep), m_dDescanso, nullptr,
                       cuenta, m_flotante, int(rs.toLong(QStringLiteral("NPUESTO_NO"))), variable,
                       programado);
    m_dDescanso.resize(size_t(m_dias), false);
    // With a floating rest the count is the week's rest days (7 less its working days): as
    // many absences a week turn into rest.
    m_permitidos = cuenta;
}

void MgCorrida::sinDias()
{
    if (m_o.soloErrores) return;
    if (m_grupos) {
        grupos(false);
        if (m_o.sinChecada) ++m_corte.suma();
    }
    if (m_p.LineasRestantes() < 5) m_p.NuevaPagina();
    m_cabeza = true;
}

void MgCorrida::dia(const nRecordset& rs)
{
    const QDate fecha = rs.toDate(QStringLiteral("REG_FCH"));
    const int idx = int(m_desde.daysTo(fecha));
    if (idx < 0 || idx >= m_dias) return;
    const auto v = [&rs](const char* c) { return rs.toLong(QString::fromLatin1(c)); };
    const int e1 = int(v("REG_ENTRADA1")), s1 = int(v("REG_SALIDA1")), e2 = int(v("REG_ENTRADA2")), s2 = int(v("REG_SALIDA2"));
    const ChecadasDia c = ChecadasDia::desdeRegistro(e1, s1, e2, s2, int(v("Reg_IniPer")));
    const int turno = int(v("REG_TURNO"));
    const int diaSemana = RA::DiaSemana(fecha);
    if (turno > 0) m_h.Leer(turno);
    if (m_angosto) sumaAngosto(turno, fecha, e1, s1, e2, s2);
    if (m_o.soloErrores) {
        const bool comedor = v("REG_COM1") + v("REG_COM2") + v("REG_COM3") > 0;
        if (!esError(m_h, turno, fecha, comedor, c)) return;
        ++errores;
    }
    if (m_grupos) grupos(true);
    if (!m_agregado) primerDia();
    // Days before this one without a cell (no day row; in the error listing, no error) stand
    // blank, so every day prints under its own weekday.
    for (QDate d = m_siguiente; d < fecha; d = d.addDays(1)) m_texto += QString(m_ancho, QLatin1Char(' '));
    m_siguiente = fecha.addDays(1);

    const QString estatus = estatusDia(rs, fecha, idx);
    std::array<QString, 5> r;
    for (size_t i = 0; i < 5; ++i) r[i] = mgPad5(c.texto[i]);
    if (m_edicion20) {
        if (diaSemana <= 5) m_dias20.push_back({fecha, bool(m_activos[size_t(idx)]),
                                                estatus == QLatin1String("Per. Esp") ? conceptoPermiso(fecha, estatus) : QString(), r});
        return;
    }
    if (estatus == QLatin1String("X")) return;
    MovimientosGrid::llenaRanuras(r, estatus);
    m_texto += m_angosto ? r[0] + QLatin1Char(' ') + r[3] + QLatin1Char(' ')
                         : r[0] + QLatin1Char(' ') + r[1] + QLatin1Char(' ') + r[2] + QLatin1Char(' ') + r[3] + QStringLiteral("  ");
}

// Edition 123's totals of the day: hours worked, late arrival, a missing entry or exit, overtime.
void MgCorrida::sumaAngosto(int turno, const QDate& fecha, int e1, int s1, int e2, int s2)
{
    const int diaSemana = RA::DiaSemana(fecha);
    m_tn += m_h.getHorasXDia(turno, diaSemana, 1, e1, s1, e2, s2, 0, true, true, 0, nullptr, fecha, m_ntrab, true, false);
    int base = 0, tarde = 0, porDia = 0, tol2 = 0, temprano = 0;
    bool doble = false;
    if (m_h.ValidaRetardo(mgHHMM(e1), mgHHMM(e2), diaSemana, turno, base, mgHHMM(s1), mgHHMM(s2), false, tarde, 0, 0, QDate(), doble,
                          porDia, nullptr, tol2, 0, temprano, false))
        ++m_r;
    m_te += m_h.CalculaHorasExtras(turno, diaSemana, e1, s1, e2, s2, true, fecha, 0, 0, nullptr, 0, false);
    if ((e1 > 0) != (s2 > 0)) ++m_ci;
}

// The day's status word, and the receipt's counts of days worked and absences.
QString MgCorrida::estatusDia(const nRecordset& rs, const QDate& fecha, int idx)
{
    // Before the hire or after the termination.
    if (!m_activos[size_t(idx)]) return QStringLiteral("Baja");
    int tipo = 0;
    QString estatus = RA::Estatus2(&rs, fecha, m_dDescanso[size_t(idx)], false, false, m_festivos[size_t(idx)], false, false, tipo, false);
    // The engine marks a rest day without punches "DescansoX": the mark is not shown.
    if (estatus.size() > 1 && estatus.endsWith(QLatin1Char('X'))) estatus.chop(1);
    // Floating rest turns the week's first absences into rest, as many as the week allows.
    if (m_flotante) {
        const int semana = idx / 7;
        if (semana != m_semana) {
            m_semana = semana;
            m_volteadas = 0;
        }
        if (estatus == QLatin1String("Falta") && m_volteadas < m_permitidos) {
            ++m_volteadas;
            estatus = QStringLiteral("Descanso");
        }
    }
    if (mgBlanco(estatus)) {
        if (Insta::swEmpresa != Insta::kEdicion20 || RA::DiaSemana(fecha) <= 5) ++m_laborados;
    } else if (estatus == QLatin1String("Falta")) {
        ++m_faltas;
    }
    return estatus;
}

void MgCorrida::termina()
{
    if (m_ntrab < 0 || m_saltar || !m_cabeza) return;
    m_cabeza = false;
    const bool celdas = !mgBlanco(m_texto);
    if (!celdas && m_dias20.empty() && !m_o.sinChecada) return;
    if (m_recibo) encabezadoRecibo();
    if (m_grupos && m_pendiente) encabezadoGrupo();
    m_p.Imprime(RA::PadR(qlonglong(m_ntrab), 8), kMgAnchoNumero);
    m_p.Imprime(m_nombre.leftJustified(27, QLatin1Char(' '), true), kMgAnchoNombre);
    if (celdas) {
        QString texto = m_texto.leftJustified(7 * m_ancho, QLatin1Char(' '), true);
        if (m_angosto)
            for (int i = 0; i < 7 && i < m_dias; ++i)
                if (m_dDescanso[size_t(i)] && mgBlanco(texto.mid(i * m_ancho, m_ancho))) texto.replace(i * m_ancho, 10, QStringLiteral(" Desc Desc"));
        for (int i = 0; i < 7; ++i) m_p.Imprime(texto.mid(i * m_ancho, m_ancho), m_ancho);
        if (m_angosto) {
            m_p.ImprimeNumero(m_tn, 5, 2, false, true, 125, 1);
            m_p.ImprimeNumero(m_r, 1, 0, false, true, 130, 1);
            m_p.ImprimeNumero(m_faltas, 1, 0, false, true, 132, 1);
            m_p.ImprimeNumero(m_ci, 1, 0, false, true, 135, 1);
            m_p.ImprimeNumero(m_te, 5, 2, false, true, 137, 1);
        }
    }
    m_p.SaltoLinea();
    for (const MgDia20& d : m_dias20) {
        if (!d.activo) m_p.Imprime(QStringLiteral("Baja"), 11);
        m_p.Imprime(RA::Date2Str(d.fecha, 15), 16);
        if (!d.permiso.isEmpty()) {
            m_p.Imprime(d.permiso, 37);
        } else {
            const int anchos[5] = {10, 10, 12, 8, 6};
            for (size_t i = 0; i < 5; ++i) m_p.Imprime(d.ranuras[i], anchos[i]);
        }
        m_p.SaltoLinea();
    }
    ++empleados;
    if (m_recibo) {
        pieRecibo();
        m_p.NuevaPagina();
    }
}

void MgCorrida::fin()
{
    if (!m_grupos && !m_recibo) {
        m_p.SaltoLinea();
        m_p.Imprime(QString());
        m_p.Imprime(QStringLiteral("Total Empleados ") + QString::number(empleados), 0);
    }
    if (m_grupos) {
        m_llaveNueva.reset();
        m_corte.cierraTodo();
    }
    if (m_o.soloErrores) imprimeTotalErrores(m_p, errores);
}

void MgCorrida::primerDia()
{
    m_agregado = true;
    if (m_grupos) ++m_corte.suma(); // the employee counts once in his groups
    if (m_alguno) {
        const int quedan = m_p.LineasRestantes();
        if (m_o.soloErrores ? quedan <= 3 : quedan < m_dias + 3) m_p.NuevaPagina(); // the span in days plus four
    }
    if (m_p.LineasRestantes() < 11) m_p.NuevaPagina();
    m_alguno = true;
    m_siguiente = m_desde;
    m_cabeza = true;
    m_p.Estilo(12);
    m_semana = -1;
    m_volteadas = 0;
}

QString MgCorrida::conceptoPermiso(const QDate& fecha, const QString& estatus)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT INC.INC_CONCVE, MOV.NOMBRE FROM [REGISTRO INCIDENCIAS] AS INC LEFT JOIN "
                                                  "[CATALOGO MOVIMIENTOS] AS MOV ON MOV.CLAVE = INC.INC_CONCVE WHERE INC.INC_EMPCVE = ? "
                                                  "AND INC.INC_FECHA = ?"),
                                   {qlonglong(m_ntrab), Sql::fechaParam(fecha)}, {mgModulo, QStringLiteral("Reporte3")});
    if (!rs.ok() || rs.eof() || rs.isNull(QStringLiteral("NOMBRE"))) return estatus;
    return rs.text(QStringLiteral("NOMBRE"));
}

void MgCorrida::encabezadoRecibo()
{
    m_p.ImprimeRenglon(Insta::CIANOM, 0, 45);
    m_p.ImprimeRenglon(QStringLiteral("Fecha ") + RA::Date2Str(QDate::currentDate(), 9), 0, 90);
    m_p.Espacios(5);
    m_p.Imprime(RA::PadCero(qlonglong(m_cc), 4), 5);
    m_p.Imprime(RA::PadCero(qlonglong(m_dep), 4), 5);
    m_p.Imprime(nombreCentro(m_cc, m_dep), 0);
    m_p.SaltoLinea();
    m_p.ImprimeRenglon(m_periodo, 0, 50);
    m_p.ImprimeRenglon(QString());
    // The column header in the row's fields.
    m_p.Imprime(QStringLiteral("Empleado"), kMgAnchoNumero);
    m_p.Imprime(QStringLiteral("N o m b r e"), kMgAnchoNombre);
    m_p.Imprime(m_cabezaRecibo, 0);
    m_p.SaltoLinea();
}

void MgCorrida::pieRecibo()
{
    m_p.SaltoLinea(3);
    m_p.Imprime(QStringLiteral("Días lab. :"), 12, 21);
    m_p.ImprimeNumero(m_laborados, 4);
    m_p.Imprime(QStringLiteral("Faltas(S) :"), 12, 40);
    m_p.ImprimeNumero(m_faltas, 4);
    m_p.ImprimeRenglon(QStringLiteral("FIRMA DE CONFORMIDAD ") + QString(34, QLatin1Char('_')), 0, 77);
    m_p.SaltoLinea();
}

void MgCorrida::totalGrupo(const char* etiqueta, int cuenta)
{
    m_p.SaltoLinea();
    m_p.Imprime(QString::fromUtf8(etiqueta), 39, 21);
    m_p.ImprimeNumero(cuenta, 7);
    m_p.SaltoLinea();
}

void MgCorrida::grupos(bool conDia)
{
    m_conDia = conDia;
    m_llaveNueva = LlaveGrupo{m_nomina, m_cc, m_dep};
    m_corte.fila(*m_llaveNueva);
}

// A closed group prints its total with two employees or more. A lone employee's department or
// cost centre ends with one line end, but only when its own number changes: a new cost centre
// with the same department number, or a new payroll with the same cost centre, closes the inner
// level with its total alone; a payroll never gives the line end.
void MgCorrida::cierraGrupo(NivelGrupo n, const LlaveGrupo& k, int cuenta)
{
    static const char* const etiquetas[] = {"Total Departamento,     No. Empleados ", "Total Centro de costo,  No. Empleados ",
                                            "Total Nómina,           No. Empleados "};
    const bool propio = !m_llaveNueva || (n == NivelGrupo::Departamento  ? m_llaveNueva->dep != k.dep
                                          : n == NivelGrupo::CentroCosto ? m_llaveNueva->cc != k.cc
                                                                         : false);
    if (cuenta >= 2) totalGrupo(etiquetas[int(n)], cuenta);
    else if (cuenta == 1 && propio) m_p.SaltoLinea();
}

// A new group: its heading is due before its first printed row.
void MgCorrida::abreGrupo(const LlaveGrupo& k)
{
    m_pendiente = true;
    m_textoGrupo = RA::PadCero(qlonglong(k.nomina), 4) + QLatin1Char(' ') + RA::PadCero(qlonglong(k.cc), 4) + QLatin1Char(' ')
                   + RA::PadCero(qlonglong(k.dep), 4) + QStringLiteral("  ") + nombreCentro(k.cc, k.dep);
    if (m_alguno || !m_conDia) {
        if (m_p.LineaPendiente()) m_p.SaltoLinea();
        if (m_p.RenglonActual() > 0) m_p.SaltoLinea();
    }
}

void MgCorrida::encabezadoGrupo()
{
    m_pendiente = false;
    m_p.Estilo(11);
    m_p.Imprime(m_textoGrupo, 0);
    m_p.SaltoLinea();
    m_p.Imprime(QString());
    m_p.SaltoLinea();
    m_p.Estilo(12);
}


} // namespace

CajasReporte MovimientosGrid::cajas()
{
    // The boxes of layout M the punch listing has, without its second available-data box.
    CajasReporte c = NoValidas::cajas();
    std::erase_if(c, [](const CajaReporte& k) { return k.indice == NoValidas::Disponible2; });
    for (CajaReporte& k : c)
        if (k.rol == Rol::Titulo) k.caption = "Nombre del reporte";
    return c;
}

MovimientosGrid::Opciones::Opciones() : sel(cajas())
{
    sel.titulo = QStringLiteral("Semana de movimientos");
}

void MovimientosGrid::leeOpciones(const QString& valor, Opciones& o)
{
    const QStringList p = valor.split(QLatin1Char('|'));
    if (p.size() < 2) return;
    const int orden = p[0].trimmed().toInt();
    if (orden < Numerico || orden > Departamental) {
        o.sel.orden = Numerico;
        o.sinChecada = true;
        o.recibo = false;
        return;
    }
    o.sel.orden = orden;
    o.sinChecada = p[1].trimmed() == QLatin1String("1");
    if (p.size() >= 3) o.recibo = p[2].trimmed() == QLatin1String("1");
}

QString MovimientosGrid::claveOpciones(const Opciones& o)
{
    return QString::number(o.sel.orden) + (o.sinChecada ? QStringLiteral("|1") : QStringLiteral("|0"))
           + (o.recibo ? QStringLiteral("|1") : QStringLiteral("|0"));
}

void MovimientosGrid::llenaRanuras(std::array<QString, 5>& r, const QString& estatus)
{
    for (QString& s : r) s = mgPad5(s);
    if (mgBlanco(estatus)) return;
    for (size_t n = 0; n < 4; ++n) {
        if (!mgBlanco(r[n])) continue;
        r[n] = mgPad5(estatus.left(5));
        if (mgBlanco(r[n + 1])) r[n + 1] = mgPad5(estatus.mid(5, 5));
    }
}

QString MovimientosGrid::nombresDias(const QDate& inicio, int ancho)
{
    QString r;
    for (int i = 0; i < 7; ++i)
        r += kv::diasSemana()[(inicio.dayOfWeek() - 1 + i) % 7].leftJustified(ancho, QLatin1Char(' '), true);
    return r;
}

MovimientosGrid::MovimientosGrid() : m_p(kv::printer()) {}
MovimientosGrid::MovimientosGrid(sPrinter& impresora) : m_p(impresora) {}

bool MovimientosGrid::imprimir(Opciones& o) { return Insta::swEmpresa == Insta::kEdicion123 ? Reporte3Edicion123(o) : Reporte3(o); }
bool MovimientosGrid::Reporte3(Opciones& o) { return corre(o, false); }
bool MovimientosGrid::Reporte3Edicion123(Opciones& o) { return corre(o, true); }

// The statement: the employees of the selection, each with his day rows of the period (the
// recorded-shift box narrows the day rows, not the employees), in the chosen order.
bool MovimientosGrid::consulta(Opciones& o, QString& sql, QVariantList& valores)
{
    SeleccionReporte& s = o.sel;
    const QString titulo = s.titulo;
    // The fourth status item filters in the loop.
    s.turnoDeNomina(layoutM::Turno, o.turnoNomina);
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    if (!s.filtrar(filtro, titulo)) return false;
    // The recorded-shift box narrows the day rows, not the employees.
    kv::FiltroEmpleados filtroRegistro{QString(), kv::FiltroEmpleados::Derechos()};
    if (!filtrar(filtroRegistro, {{QStringLiteral("REG_TURNO"), &s.texto(layoutM::TurnoRegistro), QStringLiteral("Turno de registro")}}, titulo))
        return false;

    sql = QStringLiteral(
        "SELECT EM.NTRAB, EM.NNOMI, EM.NNOM, EM.NCCTO, EM.NDEP, EM.NTURNO, EM.MOVTOS, EM.NVIGENTE, EM.NEMPFECB, EM.NDIASDESC, "
        "EM.NDESCVARIABLE, EM.NDESCFLOTANTE, EM.NPERCVE, EM.NPUESTO_NO, EM.NROLCVE, EM.NDATOS_ADICIONALES, RM.* "
        "FROM [CATALOGO EMPLEADOS] AS EM LEFT JOIN (SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH BETWEEN ? AND ?");
    valores = {Sql::fechaParam(s.desde), Sql::fechaParam(m_hasta)};
    const QString condRegistro = filtroRegistro.condicion();
    if (!condRegistro.isEmpty()) {
        sql += QStringLiteral(" AND ") + condRegistro;
        valores << filtroRegistro.valores();
    }
    sql += QStringLiteral(") AS RM ON RM.REG_EMPCVE = EM.NTRAB");
    QString cond = filtro.condicion();
    valores << filtro.valores();
    if (cond.isEmpty() && Insta::swEmpresa == Insta::kEdicion15 && !o.sinChecada) cond = QStringLiteral("RM.REG_FCH IS NOT NULL");
    if (!cond.isEmpty()) sql += QStringLiteral(" WHERE ") + cond;
    // Two employees of one name keep their days apart: the number before the date.
    sql += s.orden == Alfabetico      ? QStringLiteral(" ORDER BY EM.NNOM, EM.NTRAB, RM.REG_FCH")
           : s.orden == Departamental ? QStringLiteral(" ORDER BY EM.NNOMI, EM.NCCTO, EM.NDEP, EM.NTRAB, RM.REG_FCH")
                                      : QStringLiteral(" ORDER BY EM.NTRAB, RM.REG_FCH");
    return true;
}

bool MovimientosGrid::corre(Opciones& o, bool angosto)
{
    m_empleados = m_errores = 0;
    SeleccionReporte& s = o.sel;
    if (s.titulo.trimmed().isEmpty()) s.titulo = QStringLiteral("Semana de movimientos");
    const QString titulo = s.titulo;
    if (!s.hasta.isValid() && s.desde.isValid()) s.hasta = s.desde.addDays(6);
    if (!s.periodoCorrecto(titulo)) return false;
    m_hasta = s.hasta;
    if (s.desde.daysTo(m_hasta) > kMaxDias) {
        kv::MsgBox(QStringLiteral("No se pueden mostrar más de 30 días en el reporte. Elija período."), kv::vbExclamation, titulo);
        m_hasta = s.desde.addDays(kMaxDias);
    }

    QString sql;
    QVariantList valores;
    if (!consulta(o, sql, valores)) return false;
    nRecordset rs = kv::sql::abrir(sql, valores, {mgModulo, QStringLiteral("Reporte3")});
    if (!rs.ok()) return false;

    MgCorrida corrida(o, m_p, m_hasta, angosto);
    corrida.inicia();
    int modoMensaje = 1;
    for (; !rs.eof(); rs.moveNext()) {
        const long ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
        if (ntrab != corrida.actual()) {
            QCoreApplication::processEvents();
            if (m_p.Cancelado()) break;
            corrida.termina();
            corrida.empieza(rs, modoMensaje);
        }
        if (corrida.saltando()) continue;
        if (rs.isNull(QStringLiteral("REG_FCH"))) corrida.sinDias();
        else corrida.dia(rs);
    }
    rs = nRecordset(); // a cancelled walk stops mid-read: its statement ends before the options are saved
    corrida.termina();
    corrida.fin();
    RA::RegisterPut(QStringLiteral("REP_MOVSEM"), claveOpciones(o));
    m_empleados = corrida.empleados;
    m_errores = corrida.errores;
    m_p.TerminaReporte();
    return true;
}

} // namespace kv::reports
