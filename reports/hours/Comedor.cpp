#include "reports/hours/Comedor.h"

#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "engine/cHorario.h"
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
    const bool tipo2 = o.tipo == Consumos;
    const bool departamental = o.orden == Departamental;
    // The day row's own cost centre and department select; the employee file's ones group.
    kv::FiltroEmpleados filtroDia{QStringLiteral("RM"), kv::FiltroEmpleados::Derechos()};
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    if (o.imprimir == Vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    else if (o.imprimir == Bajas) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
    if (!filtroDia.selecciones({{&o.empleado, "REG_EMPCVE", "No. de empleado"},
                                {&o.ccto, "REG_CCTO", "Centro de costo"},
                                {&o.departamento, "REG_DEPTO", "Departamento"}})
        || !filtro.selecciones({{&o.turno, "NTURNONOMI", "Turno"},
                                {&o.clase, "NCL", "Clase laboral"},
                                {&o.puesto, "NPUESTO_NO", "Puesto"},
                                {&o.empresa, "NEMP", "Empresa"},
                                {&o.nomina, "NNOMI", "Nómina"}})) {
        kv::MsgBox(filtroDia.valido() ? filtro.error() : filtroDia.error(), kv::vbExclamation, titulo);
        return false;
    }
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

    tCacheCCostos cctos;
    cctos.Leer();
    cHorario horario;
    horario.Leer();
    nRecordset rs = kv::sql::abrir(sql, valores, {kComModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;

    const QString primera = tipo2
        ? QStringLiteral("                #######   \\                                  \\   ##   \\          \\     ##       ##      ##    ")
        : QStringLiteral("                #######   \\                                  \\   ##   \\          \\     ##         ##       ");
    const QString siguiente = tipo2
        ? QStringLiteral("                                                                 ##   \\          \\     ##       ##      ##    ")
        : QStringLiteral("                                                                 ##   \\          \\     ##         ##       ");
    m_p.setCancelado(false);
    m_p.IniciaReporte();
    m_p.ArchivoReporte(QStringLiteral("reporte de comedor.kvz"));
    m_p.Empresa(Insta::CIANOM);
    m_p.Titulo(o.titulo + QStringLiteral(" del  ") + RA::Date2Str(o.desde, 12) + QStringLiteral(" al ") + RA::Date2Str(o.hasta, 12));
    // "No." ends where the employee number (right-aligned in its seven columns) ends.
    if (tipo2) {
        m_p.AgregaEncabezado(QStringLiteral("  Nómina CC DP       No.  Nombre                               Turno     Fecha      C  o  n  s  u  m  o  s "));
        m_p.AgregaEncabezado(QStringLiteral("                                                                                    Desayuno  Comida   Cena "));
    } else {
        m_p.AgregaEncabezado(QStringLiteral("  Nómina CC DP       No.  Nombre                               Turno     Fecha      Comidas   Comidas     "));
        m_p.AgregaEncabezado(QStringLiteral("                                                                                    Normales  Adicionales "));
    }

    // Prints a level's counts in its fields (kind 1 two, kind 2 three).
    const auto cuentas = [&](const com_Cuenta& c, const com_Campos& k) {
        for (int i = 0; i < (tipo2 ? 3 : 2); ++i) m_p.ImprimeNumero(double(c.v[i]), k.ancho, 0, false, false, k.col[i]);
    };
    const com_Campos grupo1{7, {83, 94, 0}}, mayor1{8, {82, 92, 0}}, cierre1{8, {82, 93, 0}}, grupo2{5, {85, 94, 102}};
    const com_Campos& deptoCampos = tipo2 ? grupo2 : grupo1;
    const com_Campos& mayorCampos = tipo2 ? grupo2 : mayor1;
    const com_Campos& cierreCampos = tipo2 ? grupo2 : cierre1;
    // A labelled group total between groups.
    const auto totalGrupo = [&](const QString& etiqueta, const com_Cuenta& c, const com_Campos& k, bool enfasis) {
        m_p.Imprime(etiqueta, 30, 30);
        if (enfasis) m_p.Estilo(11);
        cuentas(c, k);
        if (enfasis) m_p.Estilo(12);
        m_p.SaltoLinea(1);
    };

    com_Cuenta empleado, D, C, P, general;
    long previaNomina = 0, previoCC = 0, previoDep = 0;
    bool pendiente = true, primerEmpleado = true, impresoEmp = false, inicioEmp = true;
    long emp = 0;
    int normal = 1;
    bool hayFila = !rs.eof();
    // The employee's total line (with Detail, from two meals up); his counts go to the general total.
    const auto cierraEmpleado = [&]() {
        if (o.detalle && empleado.suma() >= 2) {
            QString t = QStringLiteral("Total emp.") + QString::number(emp) + QStringLiteral(":*");
            if (t.size() > 16) t = t.right(16);
            m_p.Imprime(t, 16, 50, 1);
            m_p.Estilo(11);
            const com_Campos k = tipo2 ? com_Campos{4, {86, 95, 103}} : com_Campos{4, {86, 97, 0}};
            cuentas(empleado, k);
            m_p.Estilo(12);
            m_p.SaltoLinea();
        }
        general += empleado;
        empleado = com_Cuenta();
        inicioEmp = true;
    };

    while (hayFila) {
        QCoreApplication::processEvents();
        if (m_p.Cancelado()) break;
        const long nomina = long(rs.toLong(QStringLiteral("NNOMI"))), cc = long(rs.toLong(QStringLiteral("NCCTO"))),
                   dep = long(rs.toLong(QStringLiteral("NDEP")));
        if (departamental) {
            if (nomina != previaNomina) {
                C += D;
                P += C;
                if (P.suma() >= 1) {
                    if (D.suma() >= 1) {
                        m_p.SaltoLinea();
                        totalGrupo(QStringLiteral("Total Departamento    ") + QString::number(previoDep) + QStringLiteral(": "), D, deptoCampos, true);
                    }
                    if (C.suma() > 0)
                        totalGrupo(QStringLiteral("Total Centro de costo ") + QString::number(previoCC) + QStringLiteral(": "), C, mayorCampos, true);
                    totalGrupo(QStringLiteral("Total Nómina ") + QString::number(previaNomina) + QStringLiteral(": "), P, mayorCampos, false);
                }
                pendiente = true;
                previaNomina = nomina;
                previoCC = cc;
                previoDep = dep;
                D = C = P = com_Cuenta();
            } else if (cc != previoCC) {
                C += D;
                if (C.suma() >= 1) {
                    if (D.suma() > 0) {
                        m_p.SaltoLinea();
                        totalGrupo(QStringLiteral("Total Departamento    ") + QString::number(previoDep) + QStringLiteral(": "), D, deptoCampos, true);
                    }
                    totalGrupo(QStringLiteral("Total Centro de costo ") + QString::number(previoCC) + QStringLiteral(": "), C, mayorCampos, true);
                }
                pendiente = true;
                previoCC = cc;
                previoDep = dep;
                P += C;
                C = D = com_Cuenta();
            } else if (dep != previoDep) {
                if (D.suma() > 0) {
                    m_p.SaltoLinea();
                    totalGrupo(QStringLiteral("Total Departamento    ") + QString::number(previoDep) + QStringLiteral(": "), D, deptoCampos, true);
                }
                pendiente = true;
                previoDep = dep;
                C += D;
                D = com_Cuenta();
            }
            if (pendiente) {
                QString nombre;
                if (cctos.Buscar(cc, dep)) nombre = cctos.m_sNomCompleto;
                if (m_p.LineasRestantes() < 6) m_p.NuevaPagina();
                m_p.SaltoLinea();
                m_p.Estilo(11);
                m_p.ImprimeNumero(double(nomina), 4, 0, false, false, 0, 1);
                m_p.ImprimeNumero(double(cc), 2, 0, false, false, 0, 1);
                m_p.ImprimeNumero(double(dep), 2, 0, false, false, 0, 2);
                m_p.Imprime(nombre, 37, 13);
                m_p.SaltoLinea();
                m_p.Estilo(12);
                m_p.SaltoLinea();
                pendiente = false;
            }
        }
        const long n = long(rs.toLong(QStringLiteral("NTRAB")));
        const QDate fecha = rs.toDate(QStringLiteral("REG_FCH"));
        const int turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
        if (inicioEmp) {
            // The shift of the employee's first day names his normal meal for the whole run.
            if (!tipo2) normal = horario.ComidaDelTutno(turno, RA::DiaSemana(fecha));
            emp = n;
            impresoEmp = false;
            inicioEmp = false;
        }
        const long c1 = long(rs.toLong(QStringLiteral("REG_COM1"))), c2 = long(rs.toLong(QStringLiteral("REG_COM2"))),
                   c3 = long(rs.toLong(QStringLiteral("REG_COM3")));
        com_Cuenta dia;
        if (tipo2) {
            dia.v = {o.desayuno ? c1 : 0, o.comida ? c2 : 0, o.cena ? c3 : 0};
        } else {
            const long normales = normal == 2 ? c2 : normal == 3 ? c3 : c1;
            dia.v = {normales, c1 + c2 + c3 - normales, 0};
        }
        if (o.detalle && (!tipo2 || dia.suma() > 0)) {
            const QString fechaTxt = RA::Date2Str(fecha, 14);
            if (!impresoEmp) {
                if (!primerEmpleado) m_p.SaltoLinea();
                QVariantList v{double(n), rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')), double(turno), fechaTxt};
                for (int i = 0; i < (tipo2 ? 3 : 2); ++i) v << double(dia.v[i]);
                m_p.ImprimeFormato(primera, v);
                primerEmpleado = false;
                impresoEmp = true;
            } else {
                QVariantList v{double(turno), fechaTxt};
                for (int i = 0; i < (tipo2 ? 3 : 2); ++i) v << double(dia.v[i]);
                m_p.ImprimeFormato(siguiente, v);
            }
            ++m_renglones;
        }
        empleado += dia;
        D += dia;
        rs.moveNext();
        hayFila = !rs.eof();
        if (!hayFila || long(rs.toLong(QStringLiteral("NTRAB"))) != emp) cierraEmpleado();
    }
    // A run cancelled halfway still closes the employee it was in.
    if (hayFila) cierraEmpleado();

    // Closing totals. The block stands on the general total, so a last cost centre whose counts
    // are all off (kind 2) still lets the run's totals print.
    C += D;
    if (general.suma() > 0) {
        m_p.SaltoLinea();
        if (departamental) {
            // Kind 2's general total stays under the dinner column the other totals use.
            const com_Campos& generalCampos = tipo2 ? grupo2 : cierre1;
            const auto cierre = [&](const QString& etiqueta, const com_Cuenta& c, const com_Campos& k) {
                m_p.Imprime(etiqueta, 30, 30); // 25 would cut the department's colon
                m_p.Estilo(11);
                cuentas(c, k);
                m_p.Estilo(12);
                m_p.SaltoLinea(1);
            };
            if (D.suma() > 0) cierre(QStringLiteral("Total Departamento      ") + QString::number(previoDep) + QLatin1Char(':'), D, cierreCampos);
            if (C.suma() > 0) cierre(QStringLiteral("Total Centro de costo ") + QString::number(previoCC) + QLatin1Char(':'), C, cierreCampos);
            com_Cuenta nominaTotal = P;
            nominaTotal += C;
            if (nominaTotal.suma() > 0)
                cierre(QStringLiteral("Total Nómina ") + QString::number(previaNomina) + QLatin1Char(':'), nominaTotal, cierreCampos);
            cierre(QStringLiteral("Total General :"), general, generalCampos);
        } else {
            m_p.Imprime(QStringLiteral("Total General :"), 25, 50);
            m_p.Estilo(11);
            cuentas(general, tipo2 ? grupo2 : grupo1);
            m_p.Estilo(12);
            m_p.SaltoLinea();
        }
    }
    m_p.TerminaReporte();
    return true;
}

} // namespace kv::reports
