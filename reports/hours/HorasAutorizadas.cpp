#include "reports/hours/HorasAutorizadas.h"

#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tCacheUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "reports/frame/RutinasHoras.h"
#include "reports/frame/SeleccionReporte.h"
#include "reports/hours/SumaGrupo.h"

#include <QCoreApplication>
#include <QHash>

namespace kv::reports {

namespace {

namespace RA = RutinasAsistencia;
const QString kAutModulo = QStringLiteral("REP_HEXTAUT");

} // namespace

HorasAutorizadas::HorasAutorizadas(sPrinter& impresora) : m_p(impresora) {}
HorasAutorizadas::HorasAutorizadas() : HorasAutorizadas(kv::printer()) {}

HorasAutorizadas::Opciones HorasAutorizadas::defaults()
{
    Opciones o;
    o.desde = o.hasta = QDate::currentDate();
    o.sinDiferencia = opcionGuardada(QStringLiteral("HEXTAUTNO"));
    o.pie = opcionGuardada(QStringLiteral("HEXTAPIE"));
    return o;
}

bool HorasAutorizadas::esClienteFirmas()
{
    const QString cliente = RA::EmpNombre2Str(RA::RegisterGet(QStringLiteral("HEXTAUT_CLIENTE")));
    return !cliente.isEmpty() && cliente == RA::EmpNombre2Str(Insta::CIANOM);
}

bool HorasAutorizadas::imprimir(Opciones& o)
{
    m_renglones = 0;
    guardarOpcion(QStringLiteral("HEXTAUTNO"), o.sinDiferencia);
    guardarOpcion(QStringLiteral("HEXTAPIE"), o.pie);
    const QString titulo = o.titulo.trimmed();
    if (!periodoCorrecto(o.desde, o.hasta, titulo)) return false;
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    if (o.imprimir == Vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    else if (o.imprimir == Bajas) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
    filtro.setAgrupador(o.agrupador, kv::FiltroEmpleados::GrupoNoExcluido);
    QString empresa = o.empresa > 0 ? QString::number(o.empresa) : QString();
    // The day row's own columns: employee, authoriser and reason.
    kv::FiltroEmpleados filtroDia{QStringLiteral("RM"), kv::FiltroEmpleados::Derechos()};
    if (!filtroDia.selecciones({{&o.supervisor, "REG_HESUPCVE", "No. de supervisor"},
                                {&o.empleado, "REG_EMPCVE", "No. de empleado"},
                                {&o.motivo, "REG_HEMOTIVO", "Motivo"}})
        || !filtro.selecciones({{&o.nomina, "NNOMI", "Nómina"},
                                {&o.turno, "NTURNONOMI", "Turno"},
                                {&o.departamento, "NDEP", "Departamento"},
                                {&o.ccto, "NCCTO", "Centro de costo"},
                                {&empresa, "NEMP", "Empresa"}})) {
        kv::MsgBox(filtroDia.valido() ? filtro.error() : filtroDia.error(), kv::vbExclamation, titulo);
        return false;
    }
    const bool departamental = o.orden == Departamental;
    QString sql = QStringLiteral(
        "SELECT RM.REG_EMPCVE, RM.REG_HEHORAS, RM.REG_HEMOTIVO, RM.REG_HESUPCVE, RM.REG_FCH, EM.NNOM, RM.REG_TURNO, EM.NNOMI, "
        "EM.NCCTO, EM.NDEP, EM.NDATOS_ADICIONALES, RM.REG_ENTRADA1, RM.REG_SALIDA1, RM.REG_ENTRADA2, RM.REG_SALIDA2, "
        "EM.NHEXTRASCFG, EM.NHEXTRASTOPE, RM.REG_MODIFICADO, RM.REG_USUARIO "
        "FROM [REGISTRO MOVIMIENTOS] AS RM LEFT JOIN [CATALOGO EMPLEADOS] AS EM ON RM.REG_EMPCVE = EM.NTRAB "
        "WHERE (RM.REG_HEHORAS > 0 AND RM.REG_HESUPCVE > 0) AND RM.REG_FCH BETWEEN ? AND ?");
    QVariantList valores = {Sql::fechaParam(o.desde), Sql::fechaParam(o.hasta)};
    for (const kv::FiltroEmpleados* f : {&filtroDia, &filtro}) {
        if (f->condicion().isEmpty()) continue;
        sql += QStringLiteral(" AND ") + f->condicion();
        valores += f->valores();
    }
    switch (o.orden) {
    case Alfabetico: sql += QStringLiteral(" ORDER BY RM.REG_FCH, RM.REG_EMPCVE"); break;
    case Departamental: sql += QStringLiteral(" ORDER BY EM.NCCTO, EM.NDEP, RM.REG_EMPCVE, RM.REG_FCH"); break;
    case Motivo: sql += QStringLiteral(" ORDER BY RM.REG_FCH, RM.REG_HEMOTIVO, RM.REG_EMPCVE"); break;
    default: sql += QStringLiteral(" ORDER BY RM.REG_EMPCVE, RM.REG_FCH"); break;
    }

    cHorario horario;
    horario.Leer();
    tCacheCCostos cctos;
    cctos.Leer();
    tCacheUsuarios usuarios;
    usuarios.Leer();
    // The reasons, read once.
    QHash<int, QString> motivos;
    {
        nRecordset m = kv::sql::abrir(QStringLiteral("SELECT HEClave, HEDescripcion FROM [Catalogo Motivos Horas Extras]"), {},
                                      {kAutModulo, QStringLiteral("Reporte")});
        for (; m.ok() && !m.eof(); m.moveNext())
            motivos.insert(int(m.toLong(QStringLiteral("HEClave"))), m.text(QStringLiteral("HEDescripcion")));
    }
    nRecordset rs = kv::sql::abrir(sql, valores, {kAutModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;

    const bool dif = !o.sinDiferencia;
    const QString lineaA = dif ? QStringLiteral("  Clave   Nombre                                 Fecha       Horas     Horas                                                 ")
                               : QStringLiteral("  Clave   Nombre                                 Fecha       Horas     Horas                                           ");
    const QString lineaB = dif ? QStringLiteral("  Nomi Cc Dp        Centro de costo              Fecha       Extras    Autor.  Difer     Usuario        Fecha                     Motivo                                ")
                               : QStringLiteral("  Nomi Cc Dp        Centro de costo              Fecha       Extras    Autor.            Usuario         Fecha                    Motivo                                        ");
    const QString lineaC = dif ? QStringLiteral("                                                             Extras    Autor.  Difer     Usuario        Fecha                     Motivo                                        ")
                               : QStringLiteral("                                                             Extras    Autor.            Usuario         Fecha                    Motivo                              ");
    const QString renglon = dif ? QStringLiteral("#######   \\                                 \\ \\          \\   ##.00    ###.00   ###.00    \\            \\ \\                       \\ \\             \\")
                                : QStringLiteral("#######   \\                                 \\ \\          \\   ##.00    ###.00             \\            \\ \\                       \\ \\             \\");
    const QString grupo = QStringLiteral(" #### ## ##        \\                                      \\                                        ");

    m_p.setCancelado(false);
    m_p.IniciaReporte();
    m_p.Empresa(Insta::CIANOM);
    m_p.Titulo(titulo + QStringLiteral(" del ") + RA::Date2Str(o.desde, 12) + QStringLiteral(" al ") + RA::Date2Str(o.hasta, 12));
    if (departamental) {
        m_p.AgregaEncabezado(lineaB);
        m_p.AgregaEncabezado(lineaA);
    } else {
        m_p.AgregaEncabezado(lineaA);
        m_p.AgregaEncabezado(lineaC);
    }
    if (esClienteFirmas()) {
        m_p.PiePagina(QStringLiteral("Nombres y Firmas:    _________________________________        _______________________________     "), 1);
        m_p.PiePagina(QStringLiteral("                              Revisado por                           Autorización Pago            "), 2);
        m_p.PiePagina(QStringLiteral("                    Jefe del Depto. de Recursos Humanos                    "), 3);
    } else if (o.pie) {
        m_p.PiePagina(QStringLiteral("                  _________________________________        _______________________________       "), 1);
        m_p.PiePagina(QStringLiteral("                              Elaboró                           Autorizó                      "), 2);
    }

    SumaGrupo depto, centro, total;
    long ultimoEmp = 0, ultimoCC = 0, ultimoDep = 0;
    bool primero = true, pendiente = true, impreso = false;
    QString nombreCC;
    const auto lineaTotal = [this](const QString& texto, const SumaGrupo& s) {
        m_p.SaltoLinea();
        // The row count closes the label (one text), as no column of the lines stands over it.
        m_p.Imprime(texto.leftJustified(26, QLatin1Char(' '), true) + QString::number(s.cuenta).rightJustified(4), 30, 10);
        m_p.ImprimeNumero(s.horas, 10, 2, false, false, 57);
        m_p.ImprimeNumero(s.otras, 10, 2, false, false, 67);
    };
    // Closes the department (and with cc the cost centre) with labelled totals.
    const auto cierra = [&](bool conCentro) {
        if (depto.cuenta > 0) {
            lineaTotal(QStringLiteral("Total Departamento     ") + QString::number(ultimoDep) + QLatin1Char(':'), depto);
            m_p.SaltoLinea(2);
        }
        centro.suma(depto);
        depto = SumaGrupo();
        pendiente = true;
        if (!conCentro) return;
        if (centro.cuenta > 0) {
            lineaTotal(QStringLiteral("Total Centro de costos ") + QString::number(ultimoCC) + QLatin1Char(':'), centro);
            m_p.SaltoLinea(2);
        }
        total.suma(centro);
        centro = SumaGrupo();
    };

    for (; !rs.eof(); rs.moveNext()) {
        QCoreApplication::processEvents();
        if (m_p.Cancelado()) break;
        if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), o.adicional1, o.adicional2)) continue;
        const long nomina = long(rs.toLong(QStringLiteral("NNOMI"))), cc = long(rs.toLong(QStringLiteral("NCCTO"))),
                   dep = long(rs.toLong(QStringLiteral("NDEP")));
        if (departamental) {
            if (primero) {
                ultimoCC = cc;
                ultimoDep = dep;
            } else if (cc != ultimoCC) {
                cierra(true);
                m_p.NuevaPagina();
                ultimoCC = cc;
                ultimoDep = dep;
            } else if (dep != ultimoDep) {
                cierra(false);
                ultimoDep = dep;
            }
        }
        primero = false;
        const long emp = long(rs.toLong(QStringLiteral("REG_EMPCVE")));
        const bool nuevo = emp != ultimoEmp;
        if (nuevo && impreso && m_p.LineasRestantes() < 78) m_p.SaltoLinea();
        ultimoEmp = emp;
        QString usuario;
        if (usuarios.Buscar(long(rs.toLong(QStringLiteral("REG_USUARIO"))))) usuario = usuarios.Nombre;
        if (cctos.Buscar(cc, dep)) nombreCC = cctos.m_ICDNOM;
        if (departamental && pendiente) {
            m_p.ImprimeFormato(grupo, {double(nomina), double(cc), double(dep), nombreCC});
            pendiente = false;
        }
        const QDate fecha = rs.toDate(QStringLiteral("REG_FCH"));
        const int turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
        const int dia = RA::DiaSemana(fecha);
        const int e1 = int(rs.toLong(QStringLiteral("REG_ENTRADA1"))), s1 = int(rs.toLong(QStringLiteral("REG_SALIDA1"))),
                  e2 = int(rs.toLong(QStringLiteral("REG_ENTRADA2"))), s2 = int(rs.toLong(QStringLiteral("REG_SALIDA2")));
        int antes = 0;
        const double calculadas = turno > 0 ? horario.CalculaHorasExtras(turno, dia, e1, s1, e2, s2, true, fecha,
                                                                          int(rs.toLong(QStringLiteral("NHEXTRASCFG"))),
                                                                          int(rs.toLong(QStringLiteral("NHEXTRASTOPE"))), &antes, 0, false)
                                            : 0;
        const double autorizadas = rs.toDouble(QStringLiteral("REG_HEHORAS"));
        depto.cuenta += 1;
        depto.horas += calculadas;
        depto.otras += autorizadas;
        const QDateTime modificado = rs.toDateTime(QStringLiteral("REG_MODIFICADO"));
        const QString cuando = modificado.isValid() && !Sql::isZeroDate(modificado.date())
                                   ? modificado.toString(QStringLiteral("dd/MM/yyyy hh:mm"))
                                   : QString();
        QVariantList v = {nuevo ? QVariant(double(emp)) : QVariant(), nuevo ? rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')) : QString(),
                          RA::Date2Str(fecha, 14), calculadas, autorizadas};
        if (dif) v << RA::FNredo2(calculadas - autorizadas);
        v << usuario << cuando << motivos.value(int(rs.toLong(QStringLiteral("REG_HEMOTIVO"))));
        m_p.ImprimeFormato(renglon, v); // a whole line
        impreso = true;
        ++m_renglones;
    }
    if (departamental) {
        // The last department and cost centre close as at a change; the run's grand total follows.
        if (!primero) cierra(true);
        lineaTotal(QStringLiteral("Total general:"), total);
        m_p.SaltoLinea();
    } else {
        m_p.SaltoLinea();
        m_p.ImprimeNumero(depto.horas, 10, 2, false, false, 57);
        m_p.ImprimeNumero(depto.otras, 10, 2, false, false, 67);
        m_p.SaltoLinea();
    }
    m_p.TerminaReporte();
    return true;
}

} // namespace kv::reports
