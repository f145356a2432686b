#include "reports/hours/Comedor.h"

#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "engine/cHorario.h"
#include "reports/frame/CorteGrupos.h"
#include "reports/frame/SeleccionReporte.h"

#include <QCoreApplication>

#include <array>

namespace kv::reports {

namespace {

namespace RA = RutinasAsistencia;
const QString kComModulo = QStringLiteral("REP_COMEDOR");

// One level's counts: kind 1 normal and additional; kind 2 breakfast, lunch and dinner.
struct com_Cuenta {
    std::array<long, 3> v{0, 0, 0};
    long suma() const { return v[0] + v[1] + v[2]; }
    com_Cuenta& operator+=(const com_Cuenta& o)
    {
        for (int i = 0; i < 3; ++i) v[i] += o.v[i];
        return *this;
    }
};

// Where a total line puts its counts: the field width and the column of each count.
struct com_Campos {
    int ancho;
    std::array<int, 3> col;
};

// One run of the listing: the caches, the employee being listed, the group breaks of the
// departmental order (payroll, cost centre, department) and the printing of each part.
class com_Corrida {
public:
    com_Corrida(const Comedor::Opciones& o, sPrinter& p);
    void encabezados();
    // A day row of the read: the breaks before it, its line and its counts.
    void fila(const nRecordset& rs);
    long empleado() const { return m_emp; }
    void cierraEmpleado();
    void termina();
    int renglones = 0;

private:
    com_Cuenta cuentaDia(const nRecordset& rs) const;
    void renglonDia(const nRecordset& rs, const com_Cuenta& dia);
    void abre(const LlaveGrupo& k);
    void cierra(NivelGrupo n, const LlaveGrupo& k, const com_Cuenta& c);
    void cierraAlFinal(NivelGrupo n, const LlaveGrupo& k, const com_Cuenta& c);
    void cuentas(const com_Cuenta& c, const com_Campos& k);
    void totalGrupo(const QString& etiqueta, const com_Cuenta& c, const com_Campos& k, bool enfasis);

    const Comedor::Opciones& m_o;
    sPrinter& m_p;
    const bool m_tipo2, m_departamental;
    // Kind 1 prints two counts, kind 2 three; the fields of each total line.
    const com_Campos m_grupo1{7, {83, 94, 0}}, m_mayor1{8, {82, 92, 0}}, m_cierre1{8, {82, 93, 0}}, m_grupo2{5, {85, 94, 102}};
    tCacheCCostos m_cctos;
    cHorario m_horario;
    CorteGrupos<com_Cuenta> m_corte;
    bool m_alFinal = false;
    com_Cuenta m_empleado, m_general;
    bool m_primerEmpleado = true, m_impresoEmp = false, m_inicioEmp = true;
    long m_emp = 0;
    int m_normal = 1;
};

com_Corrida::com_Corrida(const Comedor::Opciones& o, sPrinter& p)
    : m_o(o), m_p(p), m_tipo2(o.tipo == Comedor::Consumos), m_departamental(o.orden == Comedor::Departamental),
      m_corte(
          [this](NivelGrupo n, const LlaveGrupo& k, const com_Cuenta& c) {
              if (m_alFinal) cierraAlFinal(n, k, c);
              else cierra(n, k, c);
          },
          [this](NivelGrupo, const LlaveGrupo& k) { abre(k); })
{
    m_cctos.Leer();
    m_horario.Leer();
}

void com_Corrida::encabezados()
{
    m_p.setCancelado(false);
    m_p.IniciaReporte();
    m_p.ArchivoReporte(QStringLiteral("reporte de comedor.kvz"));
    m_p.Empresa(Insta::CIANOM);
    m_p.Titulo(m_o.titulo + QStringLiteral(" del  ") + RA::Date2Str(m_o.desde, 12) + QStringLiteral(" al ") + RA::Date2Str(m_o.hasta, 12));
    // "No." ends where the employee number (right-aligned in its seven columns) ends.
    if (m_tipo2) {
        m_p.AgregaEncabezado(QStringLiteral("  Nómina CC DP       No.  Nombre                               Turno     Fecha      C  o  n  s  u  m  o  s "));
        m_p.AgregaEncabezado(QStringLiteral("                                                                                    Desayuno  Comida   Cena "));
    } else {
        m_p.AgregaEncabezado(QStringLiteral("  Nómina CC DP       No.  Nombre                               Turno     Fecha      Comidas   Comidas     "));
        m_p.AgregaEncabezado(QStringLiteral("                                                                                    Normales  Adicionales "));
    }
}

// Prints a level's counts in its fields (kind 1 two, kind 2 three).
void com_Corrida::cuentas(const com_Cuenta& c, const com_Campos& k)
{
    for (int i = 0; i < (m_tipo2 ? 3 : 2); ++i) m_p.ImprimeNumero(double(c.v[i]), k.ancho, 0, false, false, k.col[i]);
}

// A labelled group total between groups.
void com_Corrida::totalGrupo(const QString& etiqueta, const com_Cuenta& c, const com_Campos& k, bool enfasis)
{
    m_p.Imprime(etiqueta, 30, 30);
    if (enfasis) m_p.Estilo(11);
    cuentas(c, k);
    if (enfasis) m_p.Estilo(12);
    m_p.SaltoLinea(1);
}

// A new department's heading (after any group change, and for the first row).
void com_Corrida::abre(const LlaveGrupo& k)
{
    QString nombre;
    if (m_cctos.Buscar(k.cc, k.dep)) nombre = m_cctos.m_sNomCompleto;
    if (m_p.LineasRestantes() < 6) m_p.NuevaPagina();
    m_p.SaltoLinea();
    m_p.Estilo(11);
    m_p.ImprimeNumero(double(k.nomina), 4, 0, false, false, 0, 1);
    m_p.ImprimeNumero(double(k.cc), 2, 0, false, false, 0, 1);
    m_p.ImprimeNumero(double(k.dep), 2, 0, false, false, 0, 2);
    m_p.Imprime(nombre, 37, 13);
    m_p.SaltoLinea();
    m_p.Estilo(12);
    m_p.SaltoLinea();
}

// A group closed by a change of group: its total when it counted a meal; the payroll's line
// without emphasis.
void com_Corrida::cierra(NivelGrupo n, const LlaveGrupo& k, const com_Cuenta& c)
{
    if (c.suma() <= 0) return;
    const com_Campos& mayor = m_tipo2 ? m_grupo2 : m_mayor1;
    switch (n) {
    case NivelGrupo::Departamento:
        m_p.SaltoLinea();
        totalGrupo(QStringLiteral("Total Departamento    ") + QString::number(k.dep) + QStringLiteral(": "), c, m_tipo2 ? m_grupo2 : m_grupo1, true);
        break;
    case NivelGrupo::CentroCosto:
        totalGrupo(QStringLiteral("Total Centro de costo ") + QString::number(k.cc) + QStringLiteral(": "), c, mayor, true);
        break;
    case NivelGrupo::Nomina:
        totalGrupo(QStringLiteral("Total Nómina ") + QString::number(k.nomina) + QStringLiteral(": "), c, mayor, false);
        break;
    }
}

// The groups open at the end close in the closing block's own form, all emphasised.
void com_Corrida::cierraAlFinal(NivelGrupo n, const LlaveGrupo& k, const com_Cuenta& c)
{
    if (c.suma() <= 0) return;
    QString etiqueta;
    switch (n) {
    case NivelGrupo::Departamento: etiqueta = QStringLiteral("Total Departamento      ") + QString::number(k.dep); break;
    case NivelGrupo::CentroCosto: etiqueta = QStringLiteral("Total Centro de costo ") + QString::number(k.cc); break;
    case NivelGrupo::Nomina: etiqueta = QStringLiteral("Total Nómina ") + QString::number(k.nomina); break;
    }
    // 25 columns would cut the department's colon.
    totalGrupo(etiqueta + QLatin1Char(':'), c, m_tipo2 ? m_grupo2 : m_cierre1, true);
}

// The day's counts: kind 2 the checked meals; kind 1 the shift's normal meal and the rest.
com_Cuenta com_Corrida::cuentaDia(const nRecordset& rs) const
{
    const long c1 = long(rs.toLong(QStringLiteral("REG_COM1"))), c2 = long(rs.toLong(QStringLiteral("REG_COM2"))),
               c3 = long(rs.toLong(QStringLiteral("REG_COM3")));
    com_Cuenta dia;
    if (m_tipo2) {
        dia.v = {m_o.desayuno ? c1 : 0, m_o.comida ? c2 : 0, m_o.cena ? c3 : 0};
    } else {
        const long normales = m_normal == 2 ? c2 : m_normal == 3 ? c3 : c1;
        dia.v = {normales, c1 + c2 + c3 - normales, 0};
    }
    return dia;
}

// The day's line: the employee's first one carries his number and name.
void com_Corrida::renglonDia(const nRecordset& rs, const com_Cuenta& dia)
{
    const QString fechaTxt = RA::Date2Str(rs.toDate(QStringLiteral("REG_FCH")), 14);
    const double turno = double(rs.toLong(QStringLiteral("REG_TURNO")));
    const int n = m_tipo2 ? 3 : 2;
    if (!m_impresoEmp) {
        if (!m_primerEmpleado) m_p.SaltoLinea();
        QVariantList v{double(m_emp), rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')), turno, fechaTxt};
        for (int i = 0; i < n; ++i) v << double(dia.v[i]);
        m_p.ImprimeFormato(m_tipo2 ? QStringLiteral("                #######   \\                                  \\   ##   \\          \\     ##       ##      ##    ")
                                   : QStringLiteral("                #######   \\                                  \\   ##   \\          \\     ##         ##       "),
                           v);
        m_primerEmpleado = false;
        m_impresoEmp = true;
    } else {
        QVariantList v{turno, fechaTxt};
        for (int i = 0; i < n; ++i) v << double(dia.v[i]);
        m_p.ImprimeFormato(m_tipo2 ? QStringLiteral("                                                                 ##   \\          \\     ##       ##      ##    ")
                                   : QStringLiteral("                                                                 ##   \\          \\     ##         ##       "),
                           v);
    }
    ++renglones;
}

void com_Corrida::fila(const nRecordset& rs)
{
    if (m_departamental)
        m_corte.fila({long(rs.toLong(QStringLiteral("NNOMI"))), long(rs.toLong(QStringLiteral("NCCTO"))), long(rs.toLong(QStringLiteral("NDEP")))});
    if (m_inicioEmp) {
        // The shift of the employee's first day names his normal meal for the whole run.
        if (!m_tipo2) m_normal = m_horario.ComidaDelTutno(int(rs.toLong(QStringLiteral("REG_TURNO"))), RA::DiaSemana(rs.toDate(QStringLiteral("REG_FCH"))));
        m_emp = long(rs.toLong(QStringLiteral("NTRAB")));
        m_impresoEmp = false;
        m_inicioEmp = false;
    }
    const com_Cuenta dia = cuentaDia(rs);
    if (m_o.detalle && (!m_tipo2 || dia.suma() > 0)) renglonDia(rs, dia);
    m_empleado += dia;
    m_corte.suma() += dia;
}

// The employee's total line (with Detail, from two meals up); his counts go to the general total.
void com_Corrida::cierraEmpleado()
{
    if (m_o.detalle && m_empleado.suma() >= 2) {
        QString t = QStringLiteral("Total emp.") + QString::number(m_emp) + QStringLiteral(":*");
        if (t.size() > 16) t = t.right(16);
        m_p.Imprime(t, 16, 50, 1);
        m_p.Estilo(11);
        const com_Campos k = m_tipo2 ? com_Campos{4, {86, 95, 103}} : com_Campos{4, {86, 97, 0}};
        cuentas(m_empleado, k);
        m_p.Estilo(12);
        m_p.SaltoLinea();
    }
    m_general += m_empleado;
    m_empleado = com_Cuenta();
    m_inicioEmp = true;
}

// Closing totals. The block stands on the general total, so a last cost centre whose counts are
// all off (kind 2) still lets the run's totals print.
void com_Corrida::termina()
{
    if (m_general.suma() > 0) {
        m_p.SaltoLinea();
        if (m_departamental) {
            m_alFinal = true;
            m_corte.cierraTodo();
            // Kind 2's general total stays under the dinner column the other totals use.
            totalGrupo(QStringLiteral("Total General :"), m_general, m_tipo2 ? m_grupo2 : m_cierre1, true);
        } else {
            m_p.Imprime(QStringLiteral("Total General :"), 25, 50);
            m_p.Estilo(11);
            cuentas(m_general, m_tipo2 ? m_grupo2 : m_grupo1);
            m_p.Estilo(12);
            m_p.SaltoLinea();
        }
    }
    m_p.TerminaReporte();
}

} // namespace

Comedor::Comedor(sPrinter& impresora) : m_p(impresora) {}
Comedor::Comedor() : Comedor(kv::printer()) {}

Comedor::Opciones Comedor::defaults()
{
    Opciones o;
    o.desde = o.hasta = QDate::currentDate();
    o.tipo = RA::RegisterGet(QStringLiteral("REP_COMREP")).trimmed() == QStringLiteral("2") ? Consumos : Normales;
    const QString comidas = RA::RegisterGet(QStringLiteral("REP_COMD1"));
    if (!comidas.trimmed().isEmpty()) {
        const auto marca = [&comidas](int i) { return comidas.mid(i, 1) == QStringLiteral("1"); };
        o.desayuno = marca(0);
        o.comida = marca(1);
        o.cena = marca(2);
    }
    return o;
}

void Comedor::guardar(const Opciones& o)
{
    const auto c = [](bool b) { return b ? QLatin1Char('1') : QLatin1Char('0'); };
    RA::RegisterPut(QStringLiteral("REP_COMD1"), QString() + c(o.desayuno) + c(o.comida) + c(o.cena));
    RA::RegisterPut(QStringLiteral("REP_COMREP"), QString::number(o.tipo == Consumos ? 2 : 1));
}

bool Comedor::imprimir(Opciones& o)
{
    m_renglones = 0;
    const QString titulo = o.titulo.trimmed().isEmpty() ? QStringLiteral("Reporte de comedor") : o.titulo.trimmed();
    if (!periodoCorrecto(o.desde, o.hasta, titulo)) return false;
    // The day row's own cost centre and department select; the employee file's ones group.
    kv::FiltroEmpleados filtroDia{QStringLiteral("RM"), kv::FiltroEmpleados::Derechos()};
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    if (o.imprimir == Vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    else if (o.imprimir == Bajas) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
    if (!filtrar(filtroDia,
                 {{QStringLiteral("REG_EMPCVE"), &o.empleado, QStringLiteral("No. de empleado")},
                  {QStringLiteral("REG_CCTO"), &o.ccto, QStringLiteral("Centro de costo")},
                  {QStringLiteral("REG_DEPTO"), &o.departamento, QStringLiteral("Departamento")}},
                 titulo)
        || !filtrar(filtro,
                    {{QStringLiteral("NTURNONOMI"), &o.turno, QStringLiteral("Turno")},
                     {QStringLiteral("NCL"), &o.clase, QStringLiteral("Clase laboral")},
                     {QStringLiteral("NPUESTO_NO"), &o.puesto, QStringLiteral("Puesto")},
                     {QStringLiteral("NEMP"), &o.empresa, QStringLiteral("Empresa")},
                     {QStringLiteral("NNOMI"), &o.nomina, QStringLiteral("Nómina")}},
                    titulo))
        return false;
    QString sql = QStringLiteral(
        "SELECT EM.NTRAB, EM.NNOM, RM.REG_TURNO, RM.REG_FCH, EM.NCCTO, EM.NDEP, EM.NNOMI, RM.REG_COM1, RM.REG_COM2, RM.REG_COM3 "
        "FROM [REGISTRO MOVIMIENTOS] AS RM LEFT JOIN [CATALOGO EMPLEADOS] AS EM ON RM.REG_EMPCVE = EM.NTRAB "
        "WHERE (RM.REG_COM1 > 0 OR RM.REG_COM2 > 0 OR RM.REG_COM3 > 0)");
    QVariantList valores;
    if (o.desde == o.hasta) {
        sql += QStringLiteral(" AND RM.REG_FCH = ?");
        valores << Sql::fechaParam(o.desde);
    } else {
        sql += QStringLiteral(" AND RM.REG_FCH BETWEEN ? AND ?");
        valores << Sql::fechaParam(o.desde) << Sql::fechaParam(o.hasta);
    }
    for (const kv::FiltroEmpleados* f : {&filtroDia, &filtro}) {
        if (f->condicion().isEmpty()) continue;
        sql += QStringLiteral(" AND ") + f->condicion();
        valores += f->valores();
    }
    switch (o.orden) {
    case Alfabetico: sql += QStringLiteral(" ORDER BY EM.NNOM, EM.NTRAB, RM.REG_FCH"); break;
    case Departamental: sql += QStringLiteral(" ORDER BY EM.NNOMI, EM.NCCTO, EM.NDEP, EM.NNOM, EM.NTRAB, RM.REG_FCH"); break;
    default: sql += QStringLiteral(" ORDER BY EM.NTRAB, RM.REG_FCH"); break;
    }

    com_Corrida corrida(o, m_p);
    nRecordset rs = kv::sql::abrir(sql, valores, {kComModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;
    corrida.encabezados();
    bool hayFila = !rs.eof();
    while (hayFila) {
        QCoreApplication::processEvents();
        if (m_p.Cancelado()) break;
        corrida.fila(rs);
        rs.moveNext();
        hayFila = !rs.eof();
        if (!hayFila || long(rs.toLong(QStringLiteral("NTRAB"))) != corrida.empleado()) corrida.cierraEmpleado();
    }
    // A run cancelled halfway still closes the employee it was in.
    if (hayFila) corrida.cierraEmpleado();
    corrida.termina();
    m_renglones = corrida.renglones;
    return true;
}

} // namespace kv::reports
