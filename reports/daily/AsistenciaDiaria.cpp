#include "reports/daily/AsistenciaDiaria.h"

#include "reports/daily/ComunDiarios.h"

#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/TCacheNomina.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "payroll/prenomina/IncidenciasReporte.h"

#include <QCoreApplication>
#include <array>

namespace kv::reports {

namespace {
const QString dia_kModuloAsistencia = QStringLiteral("REP_ASISTENCIA");
namespace RA = RutinasAsistencia;

// The category letter of a position (edition 2's daily report, every weekly sheet).
QString dia_categoria(int puesto)
{
    switch (puesto) {
    case 1: return QStringLiteral("A");
    case 3: return QStringLiteral("C");
    case 4: return QStringLiteral("D");
    case 5: return QStringLiteral("E");
    case 6: return QStringLiteral("F");
    case 7: return QStringLiteral("G");
    case 8: return QStringLiteral("J");
    case 10: return QStringLiteral("I");
    default: return QString();
    }
}

// The employee-file condition of both bodies; the text box NDISP2 after the numeric ones.
bool dia_condicionAsistencia(AsistenciaDiaria::Opciones& o, QString& cond, QVariantList& valores)
{
    SeleccionReporte& s = o.sel;
    s.turnoDeNomina(AsistenciaDiaria::Turno, o.turnoNomina);
    kv::FiltroEmpleados filtro(QString(), kv::FiltroEmpleados::Derechos::consulta());
    if (!s.filtrar(filtro, s.titulo)) return false;
    cond = filtro.condicion();
    valores << filtro.valores();
    return seleccionTexto(QStringLiteral("EM.NDISP2"), s.texto(AsistenciaDiaria::Disponible2), QStringLiteral("Disponible 2"), s.titulo,
                          cond, valores);
}
} // namespace

CajasReporte AsistenciaDiaria::cajas()
{
    return {{0, Rol::Reporte, "Reporte:"},
            {1, Rol::Titulo, ""},
            {Fecha, Rol::Fecha, "Fecha :"},
            {Empleado, Rol::Intervalo, "No. de empleado :", "NTRAB"},
            {Turno, Rol::Intervalo, "Turno :", "NTURNO"},
            {CentroCosto, Rol::Intervalo, "Centro de costo :", "NCCTO"},
            {Departamento, Rol::Intervalo, "Departamento :", "NDEP"},
            {Clase, Rol::Intervalo, "Clase laboral :", "NCL"},
            {Puesto, Rol::Intervalo, "Puesto :", "NPUESTO_NO"},
            {Nomina, Rol::Intervalo, "Nómina", "NNOMI"},
            {Disponible2, Rol::Texto, "Disponible 2:"},
            {TurnoRegistro, Rol::Intervalo, "Turno de registro:", "REG_TURNO"},
            {Agrupador, Rol::Agrupador, "Agrupador"}};
}

AsistenciaDiaria::Opciones::Opciones() : sel(cajas())
{
    sel.titulo = QStringLiteral("Reporte de Asistencia Diaria");
}

bool AsistenciaDiaria::imprimir(Opciones& o)
{
    m_mostrados = m_asistencia = 0;
    SeleccionReporte& sel = o.sel;
    const QDate D = sel.desde.isValid() ? sel.desde : QDate::currentDate();
    QString cond;
    QVariantList valores{Sql::fechaParam(D)};
    if (!dia_condicionAsistencia(o, cond, valores)) return false;
    const bool departamental = sel.orden == Departamental;
    const bool todasNominas = o.sinNomina && RA::dval(sel.texto(Nomina)) == 0;
    const QString orden = sel.orden == Alfabetico     ? QStringLiteral(" ORDER BY NNOM, NTRAB")
                          : sel.orden == CctoDepto    ? QStringLiteral(" ORDER BY NCCTO, NDEP, NTRAB")
                          : departamental && o.sinNomina ? QStringLiteral(" ORDER BY NCCTO, NDEP, NNOM, NTRAB")
                          : departamental             ? QStringLiteral(" ORDER BY NNOMI, NCCTO, NDEP, NNOM, NTRAB")
                                                      : QStringLiteral(" ORDER BY NTRAB");
    const QString sql = QStringLiteral("SELECT EM.NTRAB, EM.NNOM, RM.REG_FCH, RM.REG_ENTRADA1, RM.REG_SALIDA1, RM.REG_ENTRADA2, RM.REG_SALIDA2, "
                                       "EM.NCCTO, EM.NDEP, EM.NNOMI, EM.NPUESTO_NO, RM.REG_ESVAC, RM.REG_ESPER, RM.REG_ESINC, RM.REG_ESSAN, "
                                       "EM.NDATOS_ADICIONALES FROM [CATALOGO EMPLEADOS] AS EM LEFT JOIN "
                                       "(SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = ?) AS RM ON RM.REG_EMPCVE = EM.NTRAB")
                        + (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond) + orden;
    const int clase = int(RA::dval(sel.texto(Clase)));
    const QString textoClase = clase == 1 ? QStringLiteral("<SINDICALIZADO> ") : clase > 1 ? QStringLiteral("<CONFIANZA> ") : QStringLiteral("CL <TODOS>");

    nRecordset rs = kv::sql::abrir(sql, valores, {dia_kModuloAsistencia, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;
    payroll::IncidenciasReporte incidencias;
    incidencias.CargarIncidendias(D, D, true, dia_kModuloAsistencia);
    tCacheCCostos cctos;
    cctos.Leer();
    TCacheNomina nominas;
    nominas.Leer();

    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(sel.titulo + QStringLiteral(" del día ") + RA::Date2Str(D, 12));
    if (o.detallado) {
        p.AgregaEncabezado(QStringLiteral("                                                        Sal    Ent                           "));
        p.AgregaEncabezado(QStringLiteral("  Clave  Nombre                           Cat    Ent    Com.   Com.   Sal    Inc.      Observaciones  "));
    } else {
        p.AgregaEncabezado(QStringLiteral("  Clave  Nombre                           Cat   Ent   Sal   Product     Clave  Nombre                        Cat  Ent    Sal    Product.   "));
        p.AgregaEncabezado(QString());
    }
    p.AgregaEncabezado(QString());

    // The page's group text; the cost centre's name stays when the catalogue lacks the pair.
    QString nombreCC;
    const auto textoGrupo = [&](long nomi, int cc, int dep) {
        if (cctos.Buscar(cc, dep)) nombreCC = cctos.m_sNomCompleto;
        const QString nomina = todasNominas ? QStringLiteral("NOM <TODAS>")
                                            : QString::number(nomi) + QLatin1Char(' ') + (nominas.Buscar(nomi) ? nominas.INONOM : QString());
        return nomina + QStringLiteral("  ") + textoClase + QStringLiteral("   ") + QString::number(cc) + QLatin1Char(' ') + QString::number(dep)
               + QLatin1Char(' ') + nombreCC;
    };
    std::array<int, 6> inc{}; // 1 sanctions, 2 permits, 3 vacations, 4 incapacities, 5 full-day permits
    int cDep = 0, cCC = 0, cNom = 0;
    bool pendiente = false, mitad = false;
    // A subtotal or total block: the attendance and each incidence counter above 0, which then
    // start again.
    const auto bloque = [&](int cuenta) {
        if (mitad) {
            p.SaltoLinea();
            mitad = false;
        }
        p.SaltoLinea();
        p.Imprime(QString());
        p.SaltoLinea();
        p.Imprime(QStringLiteral("Total asistencia ").leftJustified(21) + QStringLiteral(": ") + QString::number(cuenta), 53, 10);
        static const char* const etiquetas[] = {"", "Total Sanción        : ", "Total Permiso        : ", "Total vacación       : ",
                                                "Total incapacidad    : ", "Total Perm. especial : "};
        for (int k = 1; k <= 5; ++k)
            if (inc[size_t(k)] > 0) {
                p.SaltoLinea();
                p.Imprime(QString::fromUtf8(etiquetas[k]) + QString::number(inc[size_t(k)]), 30, 10);
            }
        inc.fill(0);
        p.SaltoLinea();
    };
    // A department closes: its block when it showed anyone (attendance or incidences), and its
    // counters never carry into the next department.
    const auto cierraDepto = [&] {
        bool incidencias = false;
        for (int k = 1; k <= 5; ++k) incidencias = incidencias || inc[size_t(k)] > 0;
        if (cDep > 0 || incidencias) bloque(cDep);
        inc.fill(0);
    };

    long nomAnt = 0;
    int ccAnt = 0, depAnt = 0;
    bool primera = true;
    const bool e2 = Insta::swEmpresa == Insta::kEdicion2;
    for (; !rs.eof(); rs.moveNext()) {
        QCoreApplication::processEvents();
        if (p.Cancelado()) break;
        if (!sel.adicionalesCoinciden(rs.text(QStringLiteral("NDATOS_ADICIONALES")))) continue;
        const long ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
        const long nomi = long(rs.toLong(QStringLiteral("NNOMI")));
        const int cc = int(rs.toLong(QStringLiteral("NCCTO"))), dep = int(rs.toLong(QStringLiteral("NDEP")));
        if (departamental) {
            if (primera) {
                p.FechaEncabezado(textoGrupo(nomi, cc, dep));
            } else if (!o.sinNomina && nomi != nomAnt) {
                cierraDepto();
                cDep = cCC = cNom = 0;
                pendiente = true;
            } else if (cc != ccAnt) {
                cierraDepto();
                cNom += cCC + cDep;
                cCC = cDep = 0;
                pendiente = true;
            } else if (dep != depAnt) {
                cierraDepto();
                cCC += cDep;
                cDep = 0;
                pendiente = true;
            }
            nomAnt = nomi;
            ccAnt = cc;
            depAnt = dep;
        }
        primera = false;

        const bool conRegistro = !rs.isNull(QStringLiteral("REG_FCH"));
        const int e1 = int(rs.toLong(QStringLiteral("REG_ENTRADA1"))), s1 = int(rs.toLong(QStringLiteral("REG_SALIDA1")));
        const int e2v = int(rs.toLong(QStringLiteral("REG_ENTRADA2"))), s2 = int(rs.toLong(QStringLiteral("REG_SALIDA2")));
        QString codigo;
        bool mostrar = false;
        if (conRegistro) {
            codigo = o.detallado ? QString(38, QLatin1Char('_')) : QStringLiteral("_____");
            if (e1 > 0 || s1 > 0 || e2v > 0 || s2 > 0) {
                mostrar = true;
                ++cDep;
                ++m_asistencia;
            } else {
                struct Marca {
                    const char* columna;
                    const char* largo;
                    const char* corto;
                    int contador;
                };
                static const Marca marcas[] = {{"REG_ESSAN", "_SANCION___________________________", "_SAN__", 1},
                                               {"REG_ESPER", "_PERMISO___________________________", "_PER__", 2},
                                               {"REG_ESVAC", "_VACACIONES__________________________", "_VAC__", 3},
                                               {"REG_ESINC", "_INCAPACIDAD__________________________", "_INC__", 4}};
                for (const Marca& m : marcas)
                    if (rs.toLong(QString::fromLatin1(m.columna)) > 0) {
                        codigo = QString::fromLatin1(o.detallado ? m.largo : m.corto);
                        ++inc[size_t(m.contador)];
                        mostrar = true;
                        break;
                    }
            }
        }
        // A full-day permit of the day, with or without punches or a day row.
        const std::vector<payroll::IncidenciaReporte> delDia = incidencias.del(ntrab);
        if (!delDia.empty() && (delDia.front().tipoMov == 4 || delDia.front().tipoMov == 5)) {
            mostrar = true;
            codigo = QStringLiteral("_PE__");
            ++inc[5];
        }
        if (!mostrar) continue;
        ++m_mostrados;
        if (pendiente) {
            p.NuevaPagina();
            p.FechaEncabezado(textoGrupo(nomi, cc, dep));
            mitad = false;
            pendiente = false;
        }
        if (o.soloTotales) continue;
        const QString nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
        const QString cat = e2 ? dia_categoria(int(rs.toLong(QStringLiteral("NPUESTO_NO")))) : QString();
        const auto hora = [conRegistro](int v) { return conRegistro ? RA::IntTime2str(v) : QString(); };
        if (o.detallado) {
            p.SaltoLinea();
            p.ImprimeNumero(double(ntrab), 7, 0, false, false, 1);
            p.Imprime(nombre, 30, 10);
            p.Imprime(cat, 2, 44);
            p.Imprime(hora(e1), 5, 49);
            p.Imprime(hora(s1), 5, 56);
            p.Imprime(hora(e2v), 5, 63);
            p.Imprime(hora(s2), 5, 70);
            p.Imprime(codigo, 37, 78);
        } else if (!mitad) {
            if (p.LineaPendiente()) p.SaltoLinea();
            p.ImprimeNumero(double(ntrab), 7, 0, false, false, 1);
            p.Imprime(nombre, 30, 10);
            p.Imprime(cat, 2, 44);
            p.Imprime(hora(e1), 5, 49);
            p.Imprime(hora(s2), 5, 55);
            // The codes are six characters ("_SAN__"): the field holds them whole.
            p.Imprime(codigo, 6, 62);
            mitad = true;
        } else {
            p.ImprimeNumero(double(ntrab), 7, 0, false, false, 71);
            p.Imprime(nombre, 30, 80);
            p.Imprime(cat, 1, 111);
            p.Imprime(hora(e1), 5, 114);
            p.Imprime(hora(s2), 5, 121);
            p.Imprime(codigo, 6, 130);
            p.SaltoLinea();
            mitad = false;
        }
    }
    if (!p.Cancelado() && m_mostrados > 0) {
        if (departamental) cierraDepto();
        else if (m_asistencia > 0) bloque(m_asistencia);
    }
    p.TerminaReporte();
    return true;
}

bool AsistenciaDiaria::imprimirListado(Opciones& o)
{
    m_mostrados = m_asistencia = 0;
    SeleccionReporte& sel = o.sel;
    // The weekly sheet has no day rows: no shift of the day, no grouper, no additional data.
    SeleccionReporte copia = sel;
    std::erase_if(copia.cajas, [](const CajaReporte& c) { return c.indice == TurnoRegistro; });
    copia.agrupador = 0;
    Opciones semanal = o;
    semanal.sel = copia;
    semanal.turnoNomina = false;
    QString cond;
    QVariantList valores;
    if (!dia_condicionAsistencia(semanal, cond, valores)) return false;
    for (const CajaReporte& c : semanal.sel.cajas)
        if (c.rol == Rol::Intervalo || c.rol == Rol::Texto) sel.texto(c.indice) = semanal.sel.texto(c.indice);
    const bool departamental = sel.orden == Departamental;
    const QString orden = sel.orden == Alfabetico ? QStringLiteral(" ORDER BY NNOM, NTRAB")
                          : departamental         ? QStringLiteral(" ORDER BY NNOMI, NCCTO, NDEP, NNOM, NTRAB")
                                                  : QStringLiteral(" ORDER BY NTRAB");
    const QString sql = QStringLiteral("SELECT NTRAB, NNOM, NPUESTO_NO, NCCTO, NDEP, NNOMI FROM [CATALOGO EMPLEADOS] AS EM")
                        + (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond) + orden;
    nRecordset rs = kv::sql::abrir(sql, valores, {dia_kModuloAsistencia, QStringLiteral("ReporteListado")});
    if (!rs.ok()) return false;
    const int clase = int(RA::dval(sel.texto(Clase)));
    const QString textoClase = clase == 1 ? QStringLiteral("SINDICALIZADO") : clase > 1 ? QStringLiteral("CONFIANZA") : QString();
    tCacheCCostos cctos;
    cctos.Leer();
    const auto textoGrupo = [&](int cc, int dep, int blancos) {
        return textoClase + QString(blancos, QLatin1Char(' ')) + QString::number(cc) + QLatin1Char(' ') + QString::number(dep) + QLatin1Char(' ')
               + (cctos.Buscar(cc, dep) ? cctos.m_sNomCompleto : QString());
    };

    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Reporte semanal ") + o.periodo);
    p.AgregaEncabezado(QStringLiteral("  Clave  Nombre                           Cat        MIE          JUE        VIE        SAB        DOM        LUN         MAR  "));
    p.AgregaEncabezado(QString());
    const QString picture = QStringLiteral(
        "#######  \\                              \\ \\  \\    \\        \\   \\        \\ \\        \\ \\        \\ \\        \\ \\        \\ \\         \\");
    const QString raya = QStringLiteral("________");
    // A group's total is a label and its count, not a row of the table: the label and the
    // group's number print as one text, where they printed as two.
    const auto totalGrupo = [&p](const QString& etiqueta, int grupo) {
        p.Imprime(etiqueta.left(25).leftJustified(25) + QLatin1Char(':') + QString::number(grupo), 30, 20);
    };

    long nomAnt = 0;
    int ccAnt = 0, depAnt = 0, cDep = 0, cCC = 0, subtotalesCC = 0;
    bool primera = true, nuevaPagina = false;
    for (; !rs.eof(); rs.moveNext()) {
        QCoreApplication::processEvents();
        if (p.Cancelado()) break;
        const long nomi = long(rs.toLong(QStringLiteral("NNOMI")));
        const int cc = int(rs.toLong(QStringLiteral("NCCTO"))), dep = int(rs.toLong(QStringLiteral("NDEP")));
        if (primera) {
            p.FechaEncabezado(textoGrupo(cc, dep, 4));
        } else if (departamental) {
            if (nomi != nomAnt) {
                cDep = cCC = subtotalesCC = 0;
            } else if (cc != ccAnt) {
                if (cCC > 0) {
                    if (subtotalesCC > 0) {
                        totalGrupo(QStringLiteral("**Total Departamento "), depAnt);
                        p.ImprimeNumero(cDep, 3);
                    }
                    p.SaltoLinea();
                    totalGrupo(QStringLiteral("**Total Centro de costos "), ccAnt);
                    p.ImprimeNumero(cCC, 3);
                    p.SaltoLinea(2);
                    nuevaPagina = true;
                }
                cDep = cCC = subtotalesCC = 0;
            } else if (dep != depAnt) {
                p.SaltoLinea(2);
                totalGrupo(QStringLiteral("**Total Departamento  "), depAnt);
                p.ImprimeNumero(cDep, 5);
                p.SaltoLinea();
                ++subtotalesCC;
                cDep = 0;
                nuevaPagina = true;
            }
        }
        nomAnt = nomi;
        ccAnt = cc;
        depAnt = dep;
        primera = false;
        if (nuevaPagina) {
            p.NuevaPagina();
            p.FechaEncabezado(textoGrupo(cc, dep, 5));
            nuevaPagina = false;
        }
        p.ImprimeFormato(picture, {qlonglong(rs.toLong(QStringLiteral("NTRAB"))),
                                   rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')),
                                   dia_categoria(int(rs.toLong(QStringLiteral("NPUESTO_NO")))), raya, raya, raya, raya, raya, raya, raya});
        ++cDep;
        ++cCC;
        ++m_mostrados;
    }
    if (m_mostrados > 0) {
        p.SaltoLinea(2);
        p.Imprime(QStringLiteral("Total asistencia : ") + QString::number(m_mostrados), 25, 10);
    }
    p.TerminaReporte();
    return true;
}

} // namespace kv::reports
