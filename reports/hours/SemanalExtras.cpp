#include "reports/hours/SemanalExtras.h"

#include "core/DataFolder.h"
#include "core/ExcelFunc.h"
#include "core/FiltroEmpleados.h"
#include "core/GlobalesArchivos.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tCacheEstatus.h"
#include "core/tConfigEmpresa.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "reports/frame/RutinasHoras.h"
#include "reports/frame/SeleccionReporte.h"

#include <QCoreApplication>
#include <QDateTime>

#include <array>

namespace kv::reports {

namespace {

namespace RA = RutinasAsistencia;
const QString kSemModulo = QStringLiteral("REP_EXTRAS");
const QString kSemRaya = QStringLiteral("----------------------------------------------+-----------+-----------+-----------+-----------+-----------+-----------+-----------+-----------¦");
const QString kSemColumnas = QStringLiteral("                                              ¦           ¦           ¦           ¦           ¦           ¦           ¦           ¦           ¦");

// One employee's week: per day the two cells' whole texts, and the sums.
struct SemEmpleado {
    long ntrab = -1;
    QString nombre;
    int siguiente = 0; // next day index expected
    std::array<QString, 16> celdas; // 7 days x (cell 1, cell 2), then the total block
    double mostradas = 0, autorizadas = 0, noAutorizadas = 0;
    bool califica = false;
};

} // namespace

SemanalExtras::SemanalExtras(sPrinter& impresora) : m_p(impresora) {}
SemanalExtras::SemanalExtras() : SemanalExtras(kv::printer()) {}

SemanalExtras::Opciones SemanalExtras::defaults()
{
    Opciones o;
    o.desde = o.hasta = QDate::currentDate();
    const QString guardado = RA::RegisterGet(QStringLiteral("REP_HEXTRAS"));
    if (guardado.contains(QLatin1Char('|'))) {
        const int orden = int(RA::lVal(parteEmpaquetada(guardado, 0)));
        const int dia = int(RA::lVal(parteEmpaquetada(guardado, 1)));
        o.orden = orden >= Numerico && orden <= Departamental ? orden : Numerico;
        o.dia = dia == NoAutorizadas ? NoAutorizadas : Todos;
    }
    o.minutos = QString::number(ConfigEmpresa().MinMin);
    o.formatoHoras = RA::RegisterGet(QStringLiteral("FDECIMAL")).trimmed() == QLatin1String("1");
    return o;
}

QString SemanalExtras::ajusta(const QString& texto)
{
    if (texto.size() > 5) return QStringLiteral("#####");
    return RA::PadR(texto, 5);
}

QString SemanalExtras::celda(double valor, bool formatoHoras)
{
    if (!(valor > 0)) return QString();
    return formatoHoras ? RA::HorasF(valor) : RA::FMTNUM(valor, 2, true, 0);
}

bool SemanalExtras::imprimir(Opciones& o)
{
    m_empleados = 0;
    m_libro.clear();
    const QString caption = QStringLiteral("Reporte semanal de horas extras");
    if (!periodoCorrecto(o.desde, o.hasta, caption)) return false;
    bool okMin = false;
    const int minutos = o.minutos.trimmed().isEmpty() ? 0 : o.minutos.trimmed().toInt(&okMin);
    if ((!okMin && !o.minutos.trimmed().isEmpty()) || minutos < 0 || minutos > 9999) {
        kv::MsgBox(QStringLiteral("El intervalo mínimo de horas extras debe ser un número de minutos de 0 a 9999."), kv::vbExclamation, caption);
        return false;
    }
    const double minimo = minutos / 60.0;
    const QDate ini = o.desde, fin = o.desde.addDays(6);

    kv::FiltroEmpleados filtro(QStringLiteral("EM"), kv::FiltroEmpleados::Derechos::consulta());
    if (o.imprimir == Vigentes) filtro.setEstatus(kv::FiltroEmpleados::Activos);
    else if (o.imprimir == Bajas) filtro.setEstatus(kv::FiltroEmpleados::Bajas);
    kv::FiltroEmpleados filtroDia{QStringLiteral("RM"), kv::FiltroEmpleados::Derechos()};
    if (!filtro.selecciones({{&o.nomina, "NNOMI", "Nómina"}, {&o.ccto, "NCCTO", "Centro de costo"}, {&o.departamento, "NDEP", "Departamento"}})
        || !filtroDia.selecciones({{&o.turno, "REG_TURNO", "Turno"}, {&o.empleado, "REG_EMPCVE", "No. de empleado"}})) {
        kv::MsgBox(filtro.valido() ? filtroDia.error() : filtro.error(), kv::vbExclamation, caption);
        return false;
    }
    QString sql = QStringLiteral(
        "SELECT RM.*, EM.NNOMI, EM.NNOM, EM.NCCTO, EM.NDEP, EM.NTURNO, EM.MOVTOS, EM.NHEXTRASCFG, EM.NHEXTRASTOPE, EM.NDATOS_ADICIONALES "
        "FROM [REGISTRO MOVIMIENTOS] AS RM LEFT JOIN [CATALOGO EMPLEADOS] AS EM ON RM.REG_EMPCVE = EM.NTRAB WHERE RM.REG_FCH BETWEEN ? AND ?");
    QVariantList valores = {Sql::fechaParam(ini), Sql::fechaParam(fin)};
    for (const kv::FiltroEmpleados* f : {&filtroDia, &filtro}) {
        if (f->condicion().isEmpty()) continue;
        sql += QStringLiteral(" AND ") + f->condicion();
        valores += f->valores();
    }
    const bool departamental = o.orden == Departamental;
    sql += o.orden == Alfabetico ? QStringLiteral(" ORDER BY EM.NNOM, RM.REG_EMPCVE, RM.REG_FCH")
           : departamental       ? QStringLiteral(" ORDER BY EM.NNOMI, EM.NCCTO, EM.NDEP, RM.REG_EMPCVE, RM.REG_FCH")
                                 : QStringLiteral(" ORDER BY RM.REG_EMPCVE, RM.REG_FCH");

    cHorario horario;
    horario.Leer();
    tCacheCCostos cctos;
    cctos.Leer();
    nRecordset rs = kv::sql::abrir(sql, valores, {kSemModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;

    // The settings of the window: order and mode, the minimum interval (every workstation reloads it).
    const auto guardaAjustes = [&] {
        const QString paquete = QString::number(o.orden) + QLatin1Char('|') + QString::number(o.dia);
        if (RA::RegisterGet(QStringLiteral("REP_HEXTRAS")) != paquete) RA::RegisterPut(QStringLiteral("REP_HEXTRAS"), paquete);
        if (ConfigEmpresa().MinMin != minutos) {
            ConfigEmpresa().Grabar(QStringLiteral("MINMIN"), QString::number(minutos));
            CacheEstatus().Modificar(1);
            ConfigEmpresa().Leer(false);
        }
        o.minutos = QString::number(minutos);
    };

    // Week texts.
    const QString semanaDias[7] = {QStringLiteral("Lun"), QStringLiteral("Mar"), QStringLiteral("Mie"), QStringLiteral("Jue"),
                                   QStringLiteral("Vie"), QStringLiteral("Sab"), QStringLiteral("Dom")};
    QString dias2 = QStringLiteral("Empleado N  o  m  b  r  e").leftJustified(49, QLatin1Char(' '));
    QString dias3 = QString(41, QLatin1Char(' '));
    QStringList abreviaturas;
    for (int i = 0; i < 7; ++i) {
        const QDate d = ini.addDays(i);
        dias2 += QLatin1Char(' ') + semanaDias[RA::DiaSemana(d) - 1] + QString(8, QLatin1Char(' '));
        dias3 += QString(10, QLatin1Char(' ')) + RA::PadR(d.day(), 2);
        abreviaturas << RA::dia2Str(RA::DiaSemana(d)).left(3);
    }
    dias2 += QStringLiteral(" Total");
    const QString tituloDoc = o.titulo.trimmed() + QStringLiteral(" del ") + RA::Date2Str(ini, 12) + QStringLiteral(" al ") + RA::Date2Str(fin, 12);

    std::unique_ptr<ExcelFunc::Libro> libro;
    int filaLibro = 10;
    if (o.excel) {
        m_libro = kv::dataFile(QStringLiteral("Reporte semanal de horas extras %1.xlsx").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))));
        libro = std::make_unique<ExcelFunc::Libro>(m_libro);
        ExcelFunc::SetCell(*libro, 3, 5, tituloDoc);
        ExcelFunc::SetCell(*libro, 5, 7, QStringLiteral("D Í A S   T R A B A J A D O S"));
        ExcelFunc::SetCell(*libro, 6, 2, QStringLiteral("Empleado"));
        ExcelFunc::SetCell(*libro, 6, 3, QStringLiteral("N o m b r e "));
        for (int i = 0; i < 7; ++i) {
            ExcelFunc::SetCell(*libro, 6, 5 + i, abreviaturas[i]);
            ExcelFunc::SetCell(*libro, 7, 5 + i, ini.addDays(i).day());
            ExcelFunc::SetCell(*libro, 8, 5 + i, QStringLiteral("H.A. Turno"));
        }
        ExcelFunc::SetCell(*libro, 6, 12, QStringLiteral("Total"));
        ExcelFunc::SetCell(*libro, 7, 12, QStringLiteral("H.A."));
        libro->setAncho(3, 30);
        libro->setAncho(4, 5);
    }

    bool hayRegistros = false;
    m_p.setCancelado(false);
    m_p.IniciaReporte();
    m_p.Empresa(Insta::CIANOM);
    m_p.Titulo(tituloDoc);
    m_p.FechaEncabezado(QStringLiteral("del ") + RA::Date2Str(ini, 12) + QStringLiteral(" al ") + RA::Date2Str(fin, 12));
    m_p.AgregaEncabezado(QStringLiteral("                                                                          D Í A S   T R A B A J A D O S          "));
    m_p.AgregaEncabezado(dias2);
    m_p.AgregaEncabezado(dias3);
    // The cell bars stand on the grid's bars (column 47, every twelve columns, closed at the end).
    m_p.AgregaEncabezado(o.especial ? QStringLiteral("                                              ¦H.A Turno  ¦H.A Turno  ¦H.A Turno  ¦H.A Turno  ¦H.A Turno  ¦H.A Turno  ¦H.A Turno  ¦H.A        ¦")
                                    : QStringLiteral("                                              ¦H.E  H.NA  ¦H.E  H.NA  ¦H.E  H.NA  ¦H.E  H.NA  ¦H.E  H.NA  ¦H.E  H.NA  ¦H.E  H.NA  ¦H.E  H.NA  ¦"));

    // The grid: each printed line is closed by a dash line, and the rest of a page is filled with
    // empty rows down to its end, as on the printed form.
    bool trasRaya = false;
    const auto raya = [&] {
        m_p.ImprimeRenglon(kSemRaya);
        trasRaya = true;
    };
    const auto rellena = [&] {
        while (m_p.LineasRestantes() > 1) {
            if (!trasRaya) raya();
            if (m_p.Cancelado() || m_p.LineasRestantes() < 3) break;
            m_p.ImprimeRenglon(kSemColumnas, 200);
            trasRaya = false;
        }
    };

    SemEmpleado e;
    int enDepto = 0;
    bool primero = true;
    long nom = 0, cc = 0, dep = 0;
    const auto textoDepto = [&cctos](long c, long d) {
        QString t = cctos.Buscar(c, 0) ? cctos.m_ICDNOM : QString();
        if (cctos.Buscar(c, d)) t += QStringLiteral("  -  ") + cctos.m_ICDNOM;
        return t;
    };
    const auto cierra = [&] {
        if (e.ntrab < 0) return;
        const bool imprime = e.noAutorizadas > 0 && (o.dia != NoAutorizadas || e.califica);
        if (imprime) {
            e.celdas[14] = celda(o.especial ? e.autorizadas : e.mostradas, o.formatoHoras);
            e.celdas[15] = o.especial ? QString() : celda(e.noAutorizadas, o.formatoHoras);
            if (m_p.RenglonActual() == 0) raya();
            QString linea = QLatin1Char(' ') + RA::PadR(qlonglong(e.ntrab), 7) + QLatin1Char(' ') + RA::PadL(e.nombre, 37) + QStringLiteral("¦");
            for (int i = 0; i < 8; ++i)
                linea += ajusta(e.celdas[size_t(2 * i)]) + QLatin1Char(' ') + ajusta(e.celdas[size_t(2 * i + 1)]) + QStringLiteral("¦");
            m_p.ImprimeRenglon(linea);
            raya();
            if (libro) {
                ExcelFunc::SetCell(*libro, filaLibro, 2, qlonglong(e.ntrab));
                ExcelFunc::SetCell(*libro, filaLibro, 3, e.nombre);
                for (int i = 0; i < 8; ++i) {
                    const QString t = (e.celdas[size_t(2 * i)].rightJustified(5) + QLatin1Char(' ') + e.celdas[size_t(2 * i + 1)].rightJustified(5));
                    ExcelFunc::SetCell(*libro, filaLibro, 5 + i, t);
                }
                ++filaLibro;
            }
            ++enDepto;
            ++m_empleados;
        }
        e = SemEmpleado();
    };
    const auto totalDepto = [&] {
        if (enDepto >= 2) {
            m_p.Estilo(11);
            m_p.Imprime(QStringLiteral("Total de empleados ") + QString::number(enDepto), 30, 10);
            m_p.Estilo(12);
            m_p.ImprimeRenglon(kSemColumnas.trimmed(), 105, 47);
            trasRaya = false;
        }
    };

    int modoMensaje = 1;
    for (; !rs.eof(); rs.moveNext()) {
        hayRegistros = true;
        if (!pasaAdicionales(rs.text(QStringLiteral("NDATOS_ADICIONALES")), o.adicional1, o.adicional2)) continue;
        const long ntrab = long(rs.toLong(QStringLiteral("REG_EMPCVE")));
        if (ntrab != e.ntrab) {
            QCoreApplication::processEvents();
            if (m_p.Cancelado()) break;
            cierra();
            const long n = long(rs.toLong(QStringLiteral("NNOMI"))), c = long(rs.toLong(QStringLiteral("NCCTO"))),
                       d = long(rs.toLong(QStringLiteral("NDEP")));
            if (departamental && (primero || n != nom || c != cc || d != dep)) {
                if (!primero && enDepto > 0) {
                    totalDepto();
                    if (m_p.RenglonActual() > 0) rellena(); // a page that just ended needs none
                    m_p.NuevaPagina();
                }
                enDepto = 0;
                m_p.FechaEncabezado(QString::number(n) + QLatin1Char(' ') + QString::number(c) + QStringLiteral("  ") + QString::number(d)
                                    + QStringLiteral("    ") + textoDepto(c, d));
            }
            primero = false;
            nom = n;
            cc = c;
            dep = d;
            if (m_p.LineasRestantes() <= 2) m_p.NuevaPagina();
            e.ntrab = ntrab;
            e.nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
        }
        if (rs.text(QStringLiteral("MOVTOS")).trimmed().isEmpty())
            RA::SendErrMsg(QStringLiteral("El empleado ") + QString::number(ntrab)
                               + QStringLiteral(" No tiene movimiento de alta o reingreso, por favor verifique"),
                           modoMensaje);
        const QDate fecha = rs.toDate(QStringLiteral("REG_FCH"));
        const int idx = int(ini.daysTo(fecha));
        if (idx < 0 || idx > 6) continue;
        e.siguiente = idx + 1;
        const int turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
        int antes = 0;
        double calculadas =
            turno > 0 ? horario.CalculaHorasExtras(turno, RA::DiaSemana(fecha), int(rs.toLong(QStringLiteral("REG_ENTRADA1"))),
                                                   int(rs.toLong(QStringLiteral("REG_SALIDA1"))), int(rs.toLong(QStringLiteral("REG_ENTRADA2"))),
                                                   int(rs.toLong(QStringLiteral("REG_SALIDA2"))), true, fecha,
                                                   int(rs.toLong(QStringLiteral("NHEXTRASCFG"))), int(rs.toLong(QStringLiteral("NHEXTRASTOPE"))),
                                                   &antes, 0, false)
                      : 0;
        const double autorizadas = rs.toDouble(QStringLiteral("REG_HEHORAS"));
        e.autorizadas += autorizadas;
        double noAut = calculadas - autorizadas;
        if (noAut > 0) e.noAutorizadas += noAut;
        else noAut = 0;
        if (o.especial) {
            noAut = calculadas = autorizadas;
            e.noAutorizadas += autorizadas;
        }
        if (noAut > 0) {
            if (noAut >= minimo) {
                if (o.dia == NoAutorizadas) e.califica = true;
            } else {
                noAut = 0;
                calculadas = autorizadas;
            }
        }
        QString c2 = celda(noAut, o.formatoHoras);
        if (o.especial) {
            horario.Leer(turno);
            c2 = calculadas > 0 ? RA::tipoTurno2Str(horario.TipoTurno(turno)) : QString();
        }
        e.celdas[size_t(2 * idx)] = celda(calculadas, o.formatoHoras);
        e.celdas[size_t(2 * idx + 1)] = c2;
        e.mostradas += calculadas;
    }
    cierra();
    if (departamental) totalDepto();
    guardaAjustes();
    if (!hayRegistros || (departamental && m_empleados == 0)) {
        m_p.TerminaReporte();
        kv::MsgBox(QStringLiteral("No se encontró información a imprimir."), kv::vbInformation, caption);
        m_libro.clear();
        return false;
    }
    if (m_empleados > 0 && (!departamental || m_empleados != enDepto)) {
        m_p.Estilo(11);
        m_p.Imprime(QStringLiteral("Total general de empleados ") + QString::number(m_empleados), 30, 10);
        m_p.Estilo(12);
        m_p.ImprimeRenglon(kSemColumnas.trimmed(), 105, 47);
        trasRaya = false;
    }
    // With no line printed the page is still the empty grid.
    if (m_p.RenglonActual() > 0 || m_empleados == 0) rellena();
    RA::RegisterPut(QStringLiteral("FDECIMAL"), o.formatoHoras ? QStringLiteral("1") : QStringLiteral("0"));
    m_p.TerminaReporte();
    if (libro) {
        if (!libro->save()) {
            kv::MsgBox(QStringLiteral("No se pudo escribir la hoja ") + m_libro + QStringLiteral(": ") + libro->error(), kv::vbExclamation, caption);
            m_libro.clear();
        } else {
            Globales::AbreConSistema(m_libro);
        }
    }
    return true;
}

} // namespace kv::reports
