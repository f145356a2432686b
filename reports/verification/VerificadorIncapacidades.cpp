#include "reports/verification/VerificadorIncapacidades.h"

#include "controls/nConnection.h"
#include "core/FiltroEmpleados.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tUsuarios.h"

namespace kv::reports {

namespace {
const QString kIncModulo = QStringLiteral("REP_INCAPACIDADES");
namespace RA = RutinasAsistencia;

QString incTexto(int codigo, std::initializer_list<std::pair<int, const char*>> textos)
{
    for (const auto& t : textos)
        if (t.first == codigo) return QString::fromUtf8(t.second);
    return QString();
}

} // namespace

QString VerificadorIncapacidades::tipo(int codigo)
{
    return incTexto(codigo, {{1, "Inc. x Maternidad"},
                             {2, "Inc. x Riesgo de Trab."},
                             {3, "Inc. x Enf. Gral."},
                             {4, "Inc. Interna"},
                             {5, "Inc. de Trayecto"},
                             {6, "Inc. x Enf. Profesional"},
                             {7, "Inc. x Enf. Gral. > 4 días"},
                             {11, "Inc. x Licencia 140 Bis"}});
}

QString VerificadorIncapacidades::secuela(int codigo)
{
    return incTexto(codigo, {{0, "Ninguna"},
                             {1, "Incapacidad temporal"},
                             {2, "Valuación inicial provisional"},
                             {3, "Valuación inicial definitiva"},
                             {4, "Defunción"},
                             {5, "Recaída"},
                             {6, "Valuación post. a la fecha de alta"},
                             {7, "Revaluación provisional"},
                             {8, "Recaida sin alta médica"},
                             {9, "Revaluación definitiva"}});
}

QString VerificadorIncapacidades::control(int codigo)
{
    return incTexto(codigo, {{0, "Ninguna"},
                             {1, "Única"},
                             {2, "Inicial"},
                             {3, "Subsecuente"},
                             {4, "Alta médica o ST-2"},
                             {5, "Valuación o ST-3"},
                             {6, "Defunción o ST-3"},
                             {7, "Prenatal"},
                             {8, "Enlace"},
                             {9, "Postnatal"}});
}

void VerificadorIncapacidades::marcaMostrar(Opciones& o, int n)
{
    if (!o.vacaciones && !o.incapacidades) (n == 0 ? o.vacaciones : o.incapacidades) = true;
    QString t = (o.vacaciones ? QStringLiteral("Vacaciones") : QString()) + (o.incapacidades ? QStringLiteral("/Incapacidades") : QString());
    if (t.startsWith(QLatin1Char('/'))) t.remove(0, 1);
    o.titulo = QStringLiteral("Reporte de captura de ") + t;
}

void VerificadorIncapacidades::leeOpciones(Opciones& o)
{
    const int usuario = Usuario().USER_ID;
    const QString valor = RA::RegisterGet(QStringLiteral("REP_INCFG") + QString::number(usuario));
    if (valor.trimmed().isEmpty()) {
        o.filtroFecha = FechaCaptura;
        o.usuarios = usuario >= 20 && usuario <= 24 ? QStringLiteral("20-24") : QString();
        return;
    }
    const QStringList partes = valor.split(QLatin1Char('|'));
    const int filtro = int(RA::dval(partes.value(0)));
    o.filtroFecha = filtro == FechaInicio ? FechaInicio : FechaCaptura;
    o.usuarios = partes.value(1);
}

bool VerificadorIncapacidades::guardaOpciones(const Opciones& o)
{
    return RA::RegisterPut(QStringLiteral("REP_INCFG") + QString::number(Usuario().USER_ID),
                           QString::number(o.filtroFecha) + QLatin1Char('|') + o.usuarios);
}

bool VerificadorIncapacidades::imprimir(Opciones& o)
{
    m_incapacidades = m_empleados = 0;
    if (verif::periodoInvalido(o.inicio, o.fin, o.titulo)) return false;
    // Only incapacities are listed; "Vacaciones" alone chooses no rows.
    if (!o.incapacidades) {
        kv::MsgBox(QStringLiteral("Marque \"Incapacidades\" en \"Mostrar\": el verificador lista las incapacidades capturadas."),
                   kv::vbExclamation, o.titulo);
        return false;
    }
    verif::agregaDepartamento(o.depto, o.cuentaDepto);
    kv::FiltroEmpleados filtro;
    if (!verif::filtrar(filtro, o)) return false;
    QString sql = QStringLiteral(" SELECT MA.*, NNOM, NCCTO, NDEP, NNOMI, NVIGENTE, NPUESTO_DESC "
                                 " FROM [REGISTRO VACACIONES] AS MA LEFT JOIN [CATALOGO EMPLEADOS] AS CE ON CE.NTRAB = MA.REG_EMPCVE "
                                 " WHERE (MA.REG_TIPOMOVTO = 1) AND ")
                  + (o.filtroFecha == FechaInicio ? QStringLiteral("REG_FECHAAPLI") : QStringLiteral("REG_FECHA"))
                  + QStringLiteral(" BETWEEN ? AND ?");
    QVariantList valores {Sql::fechaParam(o.inicio), Sql::fechaParam(o.fin)};
    if (!filtro.condicion().isEmpty()) {
        sql += QStringLiteral(" AND ") + filtro.condicion();
        valores += filtro.valores();
    }
    const bool departamental = o.orden == verif::Departamental;
    // Rows whose employee is gone sort as they print, with zeros and no name, on both engines.
    sql += o.orden == verif::Alfabetico ? QStringLiteral(" ORDER BY COALESCE(NNOM, ''), MA.REG_EMPCVE, REG_FECHA ASC")
           : departamental ? QStringLiteral(" ORDER BY COALESCE(NNOMI, 0), COALESCE(NCCTO, 0), COALESCE(NDEP, 0), MA.REG_EMPCVE, REG_FECHA ASC")
                           : QStringLiteral(" ORDER BY MA.REG_EMPCVE, REG_FECHA ASC");
    nRecordset rs = kv::sql::abrir(sql, valores, {kIncModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;
    tCacheCCostos cctos;
    cctos.Leer();
    verif::NombreDepartamento nombreDepto(cctos);

    sPrinter& p = kv::printer();
    verif::iniciaDocumento(p, o);
    p.AgregaEncabezado(QStringLiteral("NOMI  CC  Dp  Empleado N o m b r e                                    Puesto                                                               "));
    p.AgregaEncabezado(QStringLiteral("                       Fecha        Días  R a m o     -     T i p o   S e c u e l a  C o n t r o l  Fec. inicio - Fec. fin    S e r i e    "));

    verif::CortesDepartamento g([&p](verif::CortesDepartamento::Nivel n, long numero, long cuenta) {
        verif::CortesDepartamento::imprimeTotal(p, n, numero, cuenta);
    });
    long ultimo = -1;
    for (; !rs.eof(); rs.moveNext()) {
        if (verif::cancelado(p)) break;
        const long nomi = long(rs.toLong(QStringLiteral("NNOMI")));
        const long cc = long(rs.toLong(QStringLiteral("NCCTO")));
        const long dep = long(rs.toLong(QStringLiteral("NDEP")));
        if (!verif::pasaEstatus(o.imprimir, rs.value(QStringLiteral("NVIGENTE")))) continue;
        if (departamental) g.fila(nomi, cc, dep);
        const long empleado = long(rs.toLong(QStringLiteral("REG_EMPCVE")));
        if (empleado != ultimo) {
            verif::finLinea(p);
            if (departamental && g.encabezadoPendiente()) {
                const QString nombre = nombreDepto(cc, dep);
                if (p.LineasRestantes() < 6) p.NuevaPagina();
                verif::finLinea(p);
                p.Estilo(11);
                p.ImprimeNumero(nomi, 4, 0, false, false, 0, 1);
                p.ImprimeNumero(cc, 3, 0, false, false, 0, 1);
                p.ImprimeNumero(dep, 3, 0, false, false, 0, 1);
                p.Imprime(nombre, 37, 15);
                verif::finLinea(p);
                p.Estilo(12);
                g.encabezadoHecho();
            }
            if (departamental) {
                p.Espacios(13);
            } else {
                p.ImprimeNumero(nomi, 4, 0, false, false, 0, 1);
                p.ImprimeNumero(cc, 3, 0, false, false, 0, 1);
                p.ImprimeNumero(dep, 3, 0, false, false, 0, 1);
            }
            p.ImprimeNumero(empleado, 9, 0, false, false, 0, 1);
            p.Imprime(verif::nombreEmpleado(rs), 43);
            p.Espacios(4);
            p.Imprime(rs.isNull(QStringLiteral("NNOM")) ? QStringLiteral("No existe empleado") : rs.text(QStringLiteral("NPUESTO_DESC")), 30);
            p.SaltoLinea();
            ultimo = empleado;
            ++m_empleados;
        }
        p.Imprime(RA::Date2Str(rs.toDate(QStringLiteral("REG_FECHA")), 12), 9, 24);
        const long dias = long(rs.toDouble(QStringLiteral("REG_DIAS")));
        if (dias > 0) {
            const QDate aplica = rs.toDate(QStringLiteral("REG_FECHAAPLI"));
            p.ImprimeNumero(dias, 4, 0, false, false, 37);
            p.Imprime(tipo(int(rs.toLong(QStringLiteral("REG_TIPOINC")))), 25, 43);
            p.Imprime(secuela(int(rs.toLong(QStringLiteral("REG_SECUELA")))), 13, 71);
            p.Imprime(control(int(rs.toLong(QStringLiteral("REG_CONTROL")))), 13, 86);
            p.Imprime(RA::Date2Str(aplica, 12), 11, 101);
            p.Imprime(RA::Date2Str(aplica.addDays(dias - 1), 12), 11, 115);
            p.Imprime(rs.text(QStringLiteral("REG_SERIE")), 11, 127);
            ++m_incapacidades;
            g.cuenta();
        }
        p.SaltoLinea();
    }
    g.cierra();
    if (departamental ? g.c() > 0 : m_incapacidades > 0) {
        verif::finLinea(p);
        if (departamental) {
            g.imprimeFinal(p);
        } else {
            p.Imprime(QStringLiteral("Total incapacidades :") + QString::number(m_incapacidades), 25, 30);
            p.Imprime(QStringLiteral("Empleados :") + QString::number(m_empleados), 15, 55);
            p.SaltoLinea();
        }
    }
    p.TerminaReporte();
    return true;
}

} // namespace kv::reports
