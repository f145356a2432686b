#include "reports/verification/VerificadorPermisos.h"

#include "controls/nConnection.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"

#include <array>
#include <vector>

namespace kv::reports {

namespace {

const QString kPerModulo = QStringLiteral("REP_PERMISOS");
namespace RA = RutinasAsistencia;

using perCuentas = std::array<long, 3>; // without pay, with pay, sanction

long perSuma(const perCuentas& c)
{
    return c[0] + c[1] + c[2];
}

void perSumaEn(perCuentas& a, const perCuentas& b)
{
    for (int i = 0; i < 3; ++i) a[i] += b[i];
}

// One captured row that passed the tests made while reading.
struct perFila {
    long empleado = 0, nomi = 0, cc = 0, dep = 0;
    QString nombre, puesto;
    QDate fecha;
    int tipo = 0;
    double dias = 0;
    QString departamento, tipoFalta; // partial absences
};

// The group state of the department order.
struct perGrupos {
    bool abierto = false, encabezadoDebido = true;
    long nomi = 0, cc = 0, dep = 0;
    int encabezados = 0;
    perCuentas cDep {}, cCC {}, cNom {};
};

} // namespace

void VerificadorPermisos::marcaMostrar(Opciones& o, int n)
{
    if (n < 0 || n > 3) return;
    if (n == 3) {
        if (o.mostrar[3]) o.mostrar[0] = o.mostrar[1] = o.mostrar[2] = false;
    } else if (o.mostrar[n]) {
        o.mostrar[3] = false;
    }
    if (!o.mostrar[0] && !o.mostrar[1] && !o.mostrar[2] && !o.mostrar[3]) o.mostrar[n] = true;
    static const char* const nombres[] = {"Permisos SG", "Permisos CG", "Sanciones", "Faltas parciales"};
    QStringList partes;
    for (int i = 0; i < 4; ++i)
        if (o.mostrar[i]) partes << QString::fromLatin1(nombres[i]);
    o.titulo = QStringLiteral("Reporte de captura de ") + partes.join(QLatin1Char('/'));
}

namespace {

// Reads the rows and keeps those that pass additional data and status.
bool perLeer(const QString& sql, const QVariantList& valores, const QString& rutina, const VerificadorPermisos::Opciones& o,
             bool parciales, std::vector<perFila>& filas)
{
    nRecordset rs = kv::sql::abrir(sql, valores, {kPerModulo, rutina});
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        if (!parciales && !pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), o.adicional1, o.adicional2))
            continue;
        if (!pasaEstatus(o.imprimir, rs.value(QStringLiteral("NVIGENTE")))) continue;
        perFila f;
        f.empleado = long(rs.toLong(QStringLiteral("REG_EMPCVE")));
        f.nomi = long(rs.toLong(QStringLiteral("NNOMI")));
        f.cc = long(rs.toLong(QStringLiteral("NCCTO")));
        f.dep = long(rs.toLong(QStringLiteral("NDEP")));
        f.nombre = verif::nombreEmpleado(rs);
        f.puesto = rs.isNull(QStringLiteral("NNOM")) ? QStringLiteral("No existe empleado") : rs.text(QStringLiteral("NPUESTO_DESC"));
        f.fecha = rs.toDate(QStringLiteral("REG_FECHA"));
        f.dias = rs.toDouble(QStringLiteral("REG_DIAS"));
        if (parciales) {
            f.departamento = rs.text(QStringLiteral("REG_DEPARTAMENTO"));
            f.tipoFalta = rs.text(QStringLiteral("REG_TIPO")).trimmed();
        } else {
            f.tipo = int(rs.toLong(QStringLiteral("REG_TIPOMOVTO")));
        }
        filas.push_back(std::move(f));
    }
    return true;
}

// Rows whose employee is gone sort as they print, with zeros and no name, on both engines.
QString perOrden(int orden)
{
    if (orden == verif::Alfabetico) return QStringLiteral(" ORDER BY COALESCE(NNOM, ''), MA.REG_EMPCVE, REG_FECHA ASC");
    if (orden == verif::Departamental)
        return QStringLiteral(" ORDER BY COALESCE(NNOMI, 0), COALESCE(NCCTO, 0), COALESCE(NDEP, 0), MA.REG_EMPCVE, REG_FECHA ASC");
    return QStringLiteral(" ORDER BY MA.REG_EMPCVE, REG_FECHA ASC");
}

void perEncabezado(sPrinter& p, perGrupos& g, const perFila& f, verif::NombreDepartamento& nombre)
{
    const QString completo = nombre(f.cc, f.dep);
    if (p.LineasRestantes() < 6) p.NuevaPagina();
    verif::finLinea(p);
    p.Estilo(11);
    p.ImprimeNumero(f.nomi, 4, 0, false, false, 0, 1);
    p.ImprimeNumero(f.cc, 3, 0, false, false, 0, 1);
    p.ImprimeNumero(f.dep, 3, 0, false, false, 0, 2);
    p.Imprime(completo, 70, 13);
    verif::finLinea(p);
    p.Estilo(12);
    p.SaltoLinea();
    g.encabezadoDebido = false;
    g.nomi = f.nomi;
    g.cc = f.cc;
    g.dep = f.dep;
    ++g.encabezados;
}

void perEmpleado(sPrinter& p, const perFila& f, bool departamental)
{
    verif::finLinea(p);
    if (departamental) {
        p.ImprimeNumero(f.empleado, 9, 0, false, false, 14, 2);
    } else {
        p.ImprimeNumero(f.nomi, 4, 0, false, false, 0, 1);
        p.ImprimeNumero(f.cc, 3, 0, false, false, 0, 1);
        p.ImprimeNumero(f.dep, 3, 0, false, false, 0, 1);
        p.ImprimeNumero(f.empleado, 9, 0, false, false, 13, 2);
    }
    p.Imprime(f.nombre, 50, 10);
    p.Espacios(11);
    p.Imprime(f.puesto, 30);
}

// Labels of the three kinds: department and cost-centre totals, payroll totals, end totals.
const char* const kPerEtiquetas[3][3] = {
    {"Permisos sin goce   :", "Permisos con goce   :", "Sanción             :"},
    {"Permisos sin goce    :", "Permisos con goce   :", "Sanción              :"},
    {"Permisos sin goce  :", "Permisos con goce  :", "Sanción            :"},
};

void perKinds(sPrinter& p, const perCuentas& c, int juego)
{
    for (int i = 0; i < 3; ++i) {
        if (c[i] <= 0) continue;
        // The payroll labels are a character longer than their field: shown whole.
        const QString etiqueta = QString::fromUtf8(kPerEtiquetas[juego][i]);
        p.Imprime(etiqueta, qMax(21, int(etiqueta.size())), 30);
        p.ImprimeNumero(c[i], 4, 0, false, false, 51);
        p.SaltoLinea(1);
    }
    p.SaltoLinea(1);
}

void perTotal(sPrinter& p, const QString& texto, long numero)
{
    p.Imprime(texto, 21, 30);
    p.ImprimeNumero(numero, 4, 0, false, false, 51);
}

void perTotalDep(sPrinter& p, const perGrupos& g)
{
    verif::finLinea(p);
    perTotal(p, QStringLiteral("Total Departamento    "), g.dep);
    p.SaltoLinea();
    perKinds(p, g.cDep, 0);
}

void perTotalCC(sPrinter& p, const perGrupos& g)
{
    if (g.encabezados <= 1) return;
    perTotal(p, QStringLiteral("Total Centro de costo "), g.cc);
    p.SaltoLinea(1);
    perKinds(p, g.cCC, 0);
}

void perTotalNom(sPrinter& p, const perGrupos& g)
{
    perTotal(p, QStringLiteral("Total Nómina          "), g.nomi);
    p.SaltoLinea(1);
    perKinds(p, g.cNom, 1);
}

// The breaks of the department order before a row's employee line.
void perCortes(sPrinter& p, perGrupos& g, const perFila& f)
{
    if (!g.abierto) {
        g.abierto = true;
        g.nomi = f.nomi;
        g.cc = f.cc;
        g.dep = f.dep;
        return;
    }
    if (f.nomi != g.nomi) {
        perSumaEn(g.cCC, g.cDep);
        perSumaEn(g.cNom, g.cCC);
        if (perSuma(g.cNom) >= 1) {
            if (perSuma(g.cDep) >= 1) perTotalDep(p, g);
            if (perSuma(g.cCC) > 0) perTotalCC(p, g);
            perTotalNom(p, g);
            g.encabezadoDebido = true;
        }
        g.nomi = f.nomi;
        g.cc = f.cc;
        g.dep = f.dep;
        g.cDep = g.cCC = g.cNom = perCuentas {};
        g.encabezados = 0;
    } else if (f.cc != g.cc) {
        perSumaEn(g.cCC, g.cDep);
        if (perSuma(g.cCC) >= 1) {
            if (perSuma(g.cDep) > 0) perTotalDep(p, g);
            perTotalCC(p, g);
            g.encabezadoDebido = true;
        }
        g.cc = f.cc;
        g.dep = f.dep;
        perSumaEn(g.cNom, g.cCC);
        g.cDep = g.cCC = perCuentas {};
        g.encabezados = 0;
    } else if (f.dep != g.dep) {
        if (perSuma(g.cDep) > 0) perTotalDep(p, g);
        g.encabezadoDebido = true;
        g.dep = f.dep;
        perSumaEn(g.cCC, g.cDep);
        g.cDep = perCuentas {};
    }
}

} // namespace

namespace {

int perReporte(sPrinter& p, const std::vector<perFila>& filas, bool departamental, verif::NombreDepartamento& nombre)
{
    p.AgregaEncabezado(QStringLiteral("NOMI  CC  Dp  Empleado  N o m b r e   Per                         San                 "));
    p.AgregaEncabezado(QStringLiteral("                        Fecha         miso   Tipo    Regresa      ción    Regresa    Puesto  "));
    int empleados = 0;
    perGrupos g;
    long ultimo = -1;
    for (size_t i = 0; i < filas.size();) {
        if (verif::cancelado(p)) break;
        const perFila& f = filas[i];
        if (departamental) perCortes(p, g, f);
        if (f.empleado != ultimo) {
            verif::finLinea(p);
            if (departamental && g.encabezadoDebido) perEncabezado(p, g, f, nombre);
            perEmpleado(p, f, departamental);
            ultimo = f.empleado;
            ++empleados;
        }
        // The rows of one employee and day make one line.
        bool hay[3] = {false, false, false};
        double dias[3] = {0, 0, 0};
        const QDate fecha = f.fecha;
        for (; i < filas.size() && filas[i].empleado == f.empleado && filas[i].fecha == fecha; ++i) {
            const int k = filas[i].tipo - 1;
            if (k < 0 || k > 2) continue;
            hay[k] = true;
            dias[k] = filas[i].dias;
            ++g.cDep[k];
        }
        verif::finLinea(p);
        p.Imprime(RA::Date2Str(fecha, 14), 12, 25);
        const auto regresa = [&](int k) { return RA::Date2Str(fecha.addDays(qint64(dias[k])), 12); };
        if (hay[0]) {
            p.Imprime(QString::number(qint64(dias[0])), 2, 41);
            p.Imprime(QStringLiteral("SG"), 8, 46);
            p.Imprime(regresa(0), 14, 8);
        } else if (!hay[1]) {
            p.Imprime(QString(), 7, 38);
        }
        if (hay[1]) {
            p.Imprime(QString::number(qint64(dias[1])), 2, 40);
            p.Imprime(QStringLiteral("CG"), 7, 45);
            p.Imprime(regresa(1), 14, 7);
        } else {
            p.Imprime(QString(), 7, 38);
        }
        if (hay[2]) {
            p.Imprime(QString::number(qint64(dias[2])), 2, 68);
            p.Imprime(regresa(2), 14, 75);
        } else {
            p.Imprime(QString(), 2, 69);
        }
        verif::finLinea(p);
    }

    perSumaEn(g.cCC, g.cDep);
    if (perSuma(g.cCC) > 0) {
        verif::finLinea(p);
        if (departamental) {
            if (perSuma(g.cDep) > 0) perTotalDep(p, g);
            perTotalCC(p, g);
            perSumaEn(g.cNom, g.cCC);
            if (perSuma(g.cNom) > 0) perTotalNom(p, g);
        } else {
            p.SaltoLinea(1);
            for (int k = 0; k < 3; ++k) {
                if (g.cCC[k] <= 0) continue;
                p.Imprime(QString::fromUtf8(kPerEtiquetas[2][k]), 20, 30);
                p.ImprimeNumero(g.cCC[k], 4);
                p.SaltoLinea();
            }
            p.Imprime(QStringLiteral("Empleados          :"), 20, 30);
            p.ImprimeNumero(empleados, 4);
            p.SaltoLinea();
        }
    }
    return empleados;
}

int perReporteParciales(sPrinter& p, const std::vector<perFila>& filas, bool departamental, verif::NombreDepartamento& nombre)
{
    p.AgregaEncabezado(QStringLiteral("NOMI  CC  Dp  Empleado  N o m b r e").leftJustified(84, QLatin1Char(' ')));
    p.AgregaEncabezado(QStringLiteral("                        Fecha       Faltas   Departamento   Tipo           Regresa   Puesto    "));
    int empleados = 0;
    perGrupos g;
    bool primero = true;
    long ultimo = -1;
    for (const perFila& f : filas) {
        if (verif::cancelado(p)) break;
        if (departamental && (primero || f.dep != g.dep)) g.encabezadoDebido = true;
        primero = false;
        if (f.empleado != ultimo || (departamental && g.encabezadoDebido)) {
            verif::finLinea(p);
            if (departamental && g.encabezadoDebido) perEncabezado(p, g, f, nombre);
            perEmpleado(p, f, departamental);
            ultimo = f.empleado;
            ++empleados;
        }
        verif::finLinea(p);
        p.Imprime(RA::Date2Str(f.fecha, 14), 12, 25);
        p.Imprime(QString::number(f.dias), 4, 42);
        p.Imprime(f.departamento, 15);
        p.Imprime(f.tipoFalta == QLatin1String("J") ? QStringLiteral("Justificada") : QStringLiteral("Injustificada"), 15);
        p.Imprime(RA::Date2Str(f.fecha.addDays(qint64(f.dias)), 12), 14, 7);
        verif::finLinea(p);
    }
    return empleados;
}

} // namespace

bool VerificadorPermisos::imprimir(Opciones& o)
{
    m_empleados = 0;
    if (!periodoCorrecto(o.inicio, o.fin, o.titulo)) return false;
    QStringList tipos;
    if (!o.mostrar[3])
        for (int i = 0; i < 3; ++i)
            if (o.mostrar[i]) tipos << QStringLiteral("REG_TipoMovto = %1").arg(i + 1);
    if (!o.mostrar[3] && tipos.isEmpty()) return false;

    agregaDepartamento(o.depto, o.cuentaDepto);
    kv::FiltroEmpleados filtro(QString(), kv::FiltroEmpleados::Derechos::consulta());
    if (!filtrar(filtro, o.intervalos(), o.titulo)) return false;
    QString cond = QStringLiteral(" WHERE ");
    if (!o.mostrar[3]) cond += QLatin1Char('(') + tipos.join(QStringLiteral(" OR ")) + QStringLiteral(") AND ");
    cond += QStringLiteral("REG_FECHA BETWEEN ? AND ?");
    QVariantList valores {Sql::fechaParam(o.inicio), Sql::fechaParam(o.fin)};
    const QString empleados = filtro.condicion();
    if (!empleados.isEmpty()) {
        cond += QStringLiteral(" AND ") + empleados;
        valores += filtro.valores();
    }
    const bool parciales = o.mostrar[3];
    const QString sql = QStringLiteral(" SELECT MA.*, NNOM, NCCTO, NDEP, NNOMI, NVIGENTE, NPUESTO_DESC")
                        + (parciales ? QString() : QStringLiteral(", CE.NDATOS_ADICIONALES"))
                        + (parciales ? QStringLiteral(" FROM [REGISTRO FALTAS PARCIALES]") : QStringLiteral(" FROM [REGISTRO PERMISOS]"))
                        + QStringLiteral(" AS MA LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = MA.REG_EMPCVE ") + cond + perOrden(o.orden);
    std::vector<perFila> filas;
    if (!perLeer(sql, valores, parciales ? QStringLiteral("ReporteParciales") : QStringLiteral("Reporte"), o, parciales, filas))
        return false;
    tCacheCCostos cache;
    cache.Leer();
    verif::NombreDepartamento nombre(cache);
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(o.titulo);
    const bool departamental = o.orden == verif::Departamental;
    m_empleados = parciales ? perReporteParciales(p, filas, departamental, nombre) : perReporte(p, filas, departamental, nombre);
    p.TerminaReporte();
    return true;
}

} // namespace kv::reports
