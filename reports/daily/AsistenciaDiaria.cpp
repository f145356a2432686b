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
#include "reports/frame/CorteGrupos.h"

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

// One run of the day's report: its selection, caches, the open department's counts and the
// state of the page (a group heading due, a half line open).
struct AsistenciaDiaria::Corrida {
    // A department's counts: the attendance and each incidence kind (1 sanctions, 2 permits,
    // 3 vacations, 4 incapacities, 5 full-day permits).
    struct Suma {
        int asistencia = 0;
        std::array<int, 6> inc{};
        Suma& operator+=(const Suma& o)
        {
            asistencia += o.asistencia;
            for (size_t k = 0; k < inc.size(); ++k) inc[k] += o.inc[k];
            return *this;
        }
        bool conIncidencias() const
        {
            for (int k = 1; k <= 5; ++k)
                if (inc[size_t(k)] > 0) return true;
            return false;
        }
    };

    Corrida(AsistenciaDiaria& r, Opciones& o_);
    QString sql(const QString& cond) const;
    void prepara();
    void encabezados();
    QString textoGrupo(long nomi, int cc, int dep);
    void bloque(int cuenta, const Suma& s);
    void cierra(NivelGrupo n, const Suma& s);
    void abre();
    void fila(const nRecordset& rs);
    void imprimeFila(const nRecordset& rs, const QString& codigo, bool conRegistro);
    void final();

    AsistenciaDiaria& rep;
    Opciones& o;
    SeleccionReporte& sel;
    sPrinter& p = kv::printer();
    QDate D;
    bool departamental = false, todasNominas = false;
    const bool e2 = Insta::swEmpresa == Insta::kEdicion2;
    QString textoClase, nombreCC;
    payroll::IncidenciasReporte incidencias;
    tCacheCCostos cctos;
    TCacheNomina nominas;
    CorteGrupos<Suma> grupos;
    long nomina = 0; // the row's payroll, for the heading of the first group
    bool primera = true, pendiente = false, mitad = false;
};

AsistenciaDiaria::Corrida::Corrida(AsistenciaDiaria& r, Opciones& o_)
    : rep(r), o(o_), sel(o_.sel), grupos([this](NivelGrupo n, const LlaveGrupo&, const Suma& s) { cierra(n, s); },
                                         [this](NivelGrupo, const LlaveGrupo&) { abre(); })
{
    D = sel.desde.isValid() ? sel.desde : QDate::currentDate();
    departamental = sel.orden == Departamental;
}

// What the run reads from the boxes once the selection wrote them back cleaned, and the caches.
void AsistenciaDiaria::Corrida::prepara()
{
    todasNominas = o.sinNomina && RA::dval(sel.texto(Nomina)) == 0;
    const int clase = int(RA::dval(sel.texto(Clase)));
    textoClase = clase == 1 ? QStringLiteral("<SINDICALIZADO> ") : clase > 1 ? QStringLiteral("<CONFIANZA> ") : QStringLiteral("CL <TODOS>");
    incidencias.CargarIncidendias(D, D, true, dia_kModuloAsistencia);
    cctos.Leer();
    nominas.Leer();
}

QString AsistenciaDiaria::Corrida::sql(const QString& cond) const
{
    const QString orden = sel.orden == Alfabetico        ? QStringLiteral(" ORDER BY NNOM, NTRAB")
                          : sel.orden == CctoDepto       ? QStringLiteral(" ORDER BY NCCTO, NDEP, NTRAB")
                          : departamental && o.sinNomina ? QStringLiteral(" ORDER BY NCCTO, NDEP, NNOM, NTRAB")
                          : departamental                ? QStringLiteral(" ORDER BY NNOMI, NCCTO, NDEP, NNOM, NTRAB")
                                                         : QStringLiteral(" ORDER BY NTRAB");
    return QStringLiteral("SELECT EM.NTRAB, EM.NNOM, RM.REG_FCH, RM.REG_ENTRADA1, RM.REG_SALIDA1, RM.REG_ENTRADA2, RM.REG_SALIDA2, "
                          "EM.NCCTO, EM.NDEP, EM.NNOMI, EM.NPUESTO_NO, RM.REG_ESVAC, RM.REG_ESPER, RM.REG_ESINC, RM.REG_ESSAN, "
                          "EM.NDATOS_ADICIONALES FROM [CATALOGO EMPLEADOS] AS EM LEFT JOIN "
                          "(SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH = ?) AS RM ON RM.REG_EMPCVE = EM.NTRAB")
           + (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond) + orden;
}

void AsistenciaDiaria::Corrida::encabezados()
{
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
}

// The page's group text; the cost centre's name stays when the catalogue lacks the pair.
QString AsistenciaDiaria::Corrida::textoGrupo(long nomi, int cc, int dep)
{
    if (cctos.Buscar(cc, dep)) nombreCC = cctos.m_sNomCompleto;
    const QString nom = todasNominas ? QStringLiteral("NOM <TODAS>")
                                     : QString::number(nomi) + QLatin1Char(' ') + (nominas.Buscar(nomi) ? nominas.INONOM : QString());
    return nom + QStringLiteral("  ") + textoClase + QStringLiteral("   ") + QString::number(cc) + QLatin1Char(' ') + QString::number(dep)
           + QLatin1Char(' ') + nombreCC;
}

// A subtotal or total block: the attendance and each incidence counter above 0.
void AsistenciaDiaria::Corrida::bloque(int cuenta, const Suma& s)
{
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
        if (s.inc[size_t(k)] > 0) {
            p.SaltoLinea();
            p.Imprime(QString::fromUtf8(etiquetas[k]) + QString::number(s.inc[size_t(k)]), 30, 10);
        }
    p.SaltoLinea();
}

// Only a department prints its block, when it showed anyone (attendance or incidences); the
// cost centre and payroll print nothing, and every closed group opens a page for the next.
void AsistenciaDiaria::Corrida::cierra(NivelGrupo n, const Suma& s)
{
    if (n == NivelGrupo::Departamento && (s.asistencia > 0 || s.conIncidencias())) bloque(s.asistencia, s);
}

// The first group's heading goes on the first page; a later group waits for its first shown row.
void AsistenciaDiaria::Corrida::abre()
{
    if (primera) p.FechaEncabezado(textoGrupo(nomina, grupos.llave().cc, grupos.llave().dep));
    else pendiente = true;
}

void AsistenciaDiaria::Corrida::fila(const nRecordset& rs)
{
    const long ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
    const long nomi = long(rs.toLong(QStringLiteral("NNOMI")));
    const int cc = int(rs.toLong(QStringLiteral("NCCTO"))), dep = int(rs.toLong(QStringLiteral("NDEP")));
    if (departamental) {
        nomina = nomi;
        // "Distribuir por nómina" leaves the payroll out of the groups.
        grupos.fila({o.sinNomina ? 0 : nomi, cc, dep});
    }
    primera = false;

    Suma& suma = grupos.suma();
    const bool conRegistro = !rs.isNull(QStringLiteral("REG_FCH"));
    QString codigo;
    bool mostrar = false;
    if (conRegistro) {
        codigo = o.detallado ? QString(38, QLatin1Char('_')) : QStringLiteral("_____");
        if (rs.toLong(QStringLiteral("REG_ENTRADA1")) > 0 || rs.toLong(QStringLiteral("REG_SALIDA1")) > 0
            || rs.toLong(QStringLiteral("REG_ENTRADA2")) > 0 || rs.toLong(QStringLiteral("REG_SALIDA2")) > 0) {
            mostrar = true;
            ++suma.asistencia;
            ++rep.m_asistencia;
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
                    ++suma.inc[size_t(m.contador)];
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
        ++suma.inc[5];
    }
    if (!mostrar) return;
    ++rep.m_mostrados;
    if (pendiente) {
        p.NuevaPagina();
        p.FechaEncabezado(textoGrupo(nomi, cc, dep));
        mitad = false;
        pendiente = false;
    }
    if (!o.soloTotales) imprimeFila(rs, codigo, conRegistro);
}

// The employee's line, or his half of a line of two.
void AsistenciaDiaria::Corrida::imprimeFila(const nRecordset& rs, const QString& codigo, bool conRegistro)
{
    const double ntrab = double(rs.toLong(QStringLiteral("NTRAB")));
    const QString nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
    const QString cat = e2 ? dia_categoria(int(rs.toLong(QStringLiteral("NPUESTO_NO")))) : QString();
    const auto hora = [&](const char* columna) {
        return conRegistro ? RA::IntTime2str(int(rs.toLong(QString::fromLatin1(columna)))) : QString();
    };
    if (o.detallado) {
        p.SaltoLinea();
        p.ImprimeNumero(ntrab, 7, 0, false, false, 1);
        p.Imprime(nombre, 30, 10);
        p.Imprime(cat, 2, 44);
        p.Imprime(hora("REG_ENTRADA1"), 5, 49);
        p.Imprime(hora("REG_SALIDA1"), 5, 56);
        p.Imprime(hora("REG_ENTRADA2"), 5, 63);
        p.Imprime(hora("REG_SALIDA2"), 5, 70);
        p.Imprime(codigo, 37, 78);
    } else if (!mitad) {
        if (p.LineaPendiente()) p.SaltoLinea();
        p.ImprimeNumero(ntrab, 7, 0, false, false, 1);
        p.Imprime(nombre, 30, 10);
        p.Imprime(cat, 2, 44);
        p.Imprime(hora("REG_ENTRADA1"), 5, 49);
        p.Imprime(hora("REG_SALIDA2"), 5, 55);
        // The codes are six characters ("_SAN__"): the field holds them whole.
        p.Imprime(codigo, 6, 62);
        mitad = true;
    } else {
        p.ImprimeNumero(ntrab, 7, 0, false, false, 71);
        p.Imprime(nombre, 30, 80);
        p.Imprime(cat, 1, 111);
        p.Imprime(hora("REG_ENTRADA1"), 5, 114);
        p.Imprime(hora("REG_SALIDA2"), 5, 121);
        p.Imprime(codigo, 6, 130);
        p.SaltoLinea();
        mitad = false;
    }
}

// The last department's block, or the whole report's.
void AsistenciaDiaria::Corrida::final()
{
    if (p.Cancelado() || rep.m_mostrados == 0) return;
    if (departamental) grupos.cierraTodo();
    else if (rep.m_asistencia > 0) bloque(rep.m_asistencia, grupos.suma());
}

bool AsistenciaDiaria::imprimir(Opciones& o)
{
    m_mostrados = m_asistencia = 0;
    Corrida c(*this, o);
    QString cond;
    QVariantList valores{Sql::fechaParam(c.D)};
    if (!dia_condicionAsistencia(o, cond, valores)) return false;
    nRecordset rs = kv::sql::abrir(c.sql(cond), valores, {dia_kModuloAsistencia, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;
    c.prepara();
    c.encabezados();
    for (; !rs.eof(); rs.moveNext()) {
        QCoreApplication::processEvents();
        if (c.p.Cancelado()) break;
        if (o.sel.adicionalesCoinciden(rs.text(QStringLiteral("NDATOS_ADICIONALES")))) c.fila(rs);
    }
    c.final();
    c.p.TerminaReporte();
    return true;
}
// One run of the weekly sign-in sheet: the group texts and the department and cost centre
// totals printed when a group closes (a payroll prints none of its own).
struct AsistenciaDiaria::Listado {
    explicit Listado(AsistenciaDiaria& r);
    QString textoGrupo(int cc, int dep, int blancos);
    void totalGrupo(const QString& etiqueta, int grupo);
    void cierra(NivelGrupo n, const LlaveGrupo& k, int cuenta);
    void fila(const nRecordset& rs);

    AsistenciaDiaria& rep;
    sPrinter& p = kv::printer();
    bool departamental = false;
    QString textoClase;
    tCacheCCostos cctos;
    CorteGrupos<int> grupos;
    bool primera = true, nuevaPagina = false;
};

AsistenciaDiaria::Listado::Listado(AsistenciaDiaria& r)
    : rep(r), grupos([this](NivelGrupo n, const LlaveGrupo& k, const int& cuenta) { cierra(n, k, cuenta); })
{
}

QString AsistenciaDiaria::Listado::textoGrupo(int cc, int dep, int blancos)
{
    return textoClase + QString(blancos, QLatin1Char(' ')) + QString::number(cc) + QLatin1Char(' ') + QString::number(dep) + QLatin1Char(' ')
           + (cctos.Buscar(cc, dep) ? cctos.m_sNomCompleto : QString());
}

// A group's total is a label and its count, not a row of the table: the label and the group's
// number print as one text, where they printed as two.
void AsistenciaDiaria::Listado::totalGrupo(const QString& etiqueta, int grupo)
{
    p.Imprime(etiqueta.left(25).leftJustified(25) + QLatin1Char(':') + QString::number(grupo), 30, 20);
}

// A closed payroll prints nothing. A department closing alone prints its total; closing with its
// cost centre (at a new cost centre or payroll, or at the end) it prints only after another
// department of that centre, before the centre's total: a centre of one department prints the
// centre's total alone, which is the same count.
void AsistenciaDiaria::Listado::cierra(NivelGrupo n, const LlaveGrupo& k, int cuenta)
{
    if (n == NivelGrupo::Nomina) return;
    if (n == NivelGrupo::Departamento && grupos.reabre() == NivelGrupo::Departamento) {
        p.SaltoLinea(2);
        totalGrupo(QStringLiteral("**Total Departamento  "), k.dep);
        p.ImprimeNumero(cuenta, 5);
        p.SaltoLinea();
        nuevaPagina = true;
    } else if (n == NivelGrupo::Departamento) {
        if (grupos.suma(NivelGrupo::CentroCosto) > 0) {
            totalGrupo(QStringLiteral("**Total Departamento "), k.dep);
            p.ImprimeNumero(cuenta, 3);
        }
    } else if (cuenta > 0) {
        p.SaltoLinea();
        totalGrupo(QStringLiteral("**Total Centro de costos "), k.cc);
        p.ImprimeNumero(cuenta, 3);
        p.SaltoLinea(2);
        nuevaPagina = true;
    }
}

void AsistenciaDiaria::Listado::fila(const nRecordset& rs)
{
    const int cc = int(rs.toLong(QStringLiteral("NCCTO"))), dep = int(rs.toLong(QStringLiteral("NDEP")));
    if (departamental) grupos.fila({long(rs.toLong(QStringLiteral("NNOMI"))), cc, dep});
    if (primera) p.FechaEncabezado(textoGrupo(cc, dep, 4));
    primera = false;
    if (nuevaPagina) {
        p.NuevaPagina();
        p.FechaEncabezado(textoGrupo(cc, dep, 5));
        nuevaPagina = false;
    }
    static const QString picture = QStringLiteral(
        "#######  \\                              \\ \\  \\    \\        \\   \\        \\ \\        \\ \\        \\ \\        \\ \\        \\ \\         \\");
    static const QString raya = QStringLiteral("________");
    p.ImprimeFormato(picture, {qlonglong(rs.toLong(QStringLiteral("NTRAB"))),
                               rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')),
                               dia_categoria(int(rs.toLong(QStringLiteral("NPUESTO_NO")))), raya, raya, raya, raya, raya, raya, raya});
    ++grupos.suma();
    ++rep.m_mostrados;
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
    Listado l(*this);
    l.departamental = sel.orden == Departamental;
    const QString orden = sel.orden == Alfabetico ? QStringLiteral(" ORDER BY NNOM, NTRAB")
                          : l.departamental       ? QStringLiteral(" ORDER BY NNOMI, NCCTO, NDEP, NNOM, NTRAB")
                                                  : QStringLiteral(" ORDER BY NTRAB");
    const QString sql = QStringLiteral("SELECT NTRAB, NNOM, NPUESTO_NO, NCCTO, NDEP, NNOMI FROM [CATALOGO EMPLEADOS] AS EM")
                        + (cond.isEmpty() ? QString() : QStringLiteral(" WHERE ") + cond) + orden;
    nRecordset rs = kv::sql::abrir(sql, valores, {dia_kModuloAsistencia, QStringLiteral("ReporteListado")});
    if (!rs.ok()) return false;
    const int clase = int(RA::dval(sel.texto(Clase)));
    l.textoClase = clase == 1 ? QStringLiteral("SINDICALIZADO") : clase > 1 ? QStringLiteral("CONFIANZA") : QString();
    l.cctos.Leer();

    sPrinter& p = l.p;
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Reporte semanal ") + o.periodo);
    p.AgregaEncabezado(QStringLiteral("  Clave  Nombre                           Cat        MIE          JUE        VIE        SAB        DOM        LUN         MAR  "));
    p.AgregaEncabezado(QString());
    for (; !rs.eof(); rs.moveNext()) {
        QCoreApplication::processEvents();
        if (p.Cancelado()) break;
        l.fila(rs);
    }
    // The last department and cost centre close as at a change of cost centre.
    if (l.departamental && !p.Cancelado()) l.grupos.cierraTodo();
    if (m_mostrados > 0) {
        p.SaltoLinea(2);
        p.Imprime(QStringLiteral("Total asistencia : ") + QString::number(m_mostrados), 25, 10);
    }
    p.TerminaReporte();
    return true;
}

} // namespace kv::reports
