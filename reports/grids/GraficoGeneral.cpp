#include "reports/grids/GraficoGeneral.h"

#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/sPrinter.h"
#include "core/tCacheCCostos.h"
#include "core/tCacheIncidencias.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "engine/tCacheEmpDescansos.h"
#include "reports/frame/CorteGrupos.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QStringList>
#include <vector>

namespace kv::reports {

namespace {

namespace RA = RutinasAsistencia;
const QString gral_kModulo = QStringLiteral("REP_GRAFICOGRAL");

// A day row of the period.
struct GralFila {
    int turno = 0, e1 = 0, s1 = 0, e2 = 0, s2 = 0;
    int inc = 0, per = 0, vac = 0, san = 0, par = 0, pesp = 0;
};

// The marks of one day of a chunk.
struct GralDia {
    bool F = false, A = false, INC = false, R = false, V = false, P = false, I = false, S = false, FP = false, PE = false;
    int minutos = 0;
    bool marcado() const { return F || A || R || V || P || I || S || FP || PE; }
};

// One employee and his day rows, as the selection gives them.
struct GralEmpleado {
    long ntrab = 0, nom = 0, cc = 0, dep = 0;
    int puesto = 0, permiso = 0, rol = 0;
    bool descVariable = false, descFlotante = false;
    QString nombre, diasDesc, movtos, adicionales;
    QHash<QDate, GralFila> filas;
};

// Marked-cell counters per column (1..31) of one level of totals.
using GralColumnas = std::array<long, 32>;

// The totals of a group: its marked cells, in all and per column.
struct GralSuma {
    long cuenta = 0;
    GralColumnas cols {};
    GralSuma& operator+=(const GralSuma& o)
    {
        cuenta += o.cuenta;
        for (size_t c = 0; c < cols.size(); ++c) cols[c] += o.cols[c];
        return *this;
    }
};

// A spreadsheet cell: its trimmed text at its own column. The fourth argument of Imprime is an
// alignment here, so the cell mark of the layout is this call of its own; the empty cells that
// stand for the number and name on later lines are not written, since on the page they would
// only push the cells to the right.
void gral_celda(sPrinter& p, const QString& texto, int ancho, int columna)
{
    p.Imprime(texto.trimmed(), ancho, columna);
}

QString gral_repite(const QString& s, int n)
{
    return s.repeated(std::max(n, 0));
}

} // namespace

CajasReporte GraficoGeneral::cajas()
{
    return {{Del, Rol::Desde, "Período: del"},
            {Al, Rol::Hasta, "al"},
            {Empleado, Rol::Intervalo, "No. de empleado:", "NTRAB"},
            {Nomina, Rol::Intervalo, "Nómina", "NNOMI"},
            {CentroCosto, Rol::Intervalo, "Centro de costo:", "NCCTO"},
            {Departamento, Rol::Intervalo, "Departamento:", "NDEP"},
            {Turno, Rol::Intervalo, "Turno:", "NTURNO"},
            {ClaseLaboral, Rol::Intervalo, "Clase lab.", "NCL"},
            {Titulo, Rol::Titulo, "Título:"}};
}

namespace {

// One run of the report: the layout, the counters and the printing routines.
class GralCorrida {
public:
    GralCorrida(GraficoGeneral::Opciones& o, int edicion) : o(o), e812(edicion == GraficoGeneral::kEdicion812),
        sinSubtotales(edicion == GraficoGeneral::kEdicionSinSubtotales), p(kv::printer()),
        titulo(o.sel.titulo.trimmed().isEmpty() ? GraficoGeneral::kNombre : o.sel.titulo),
        grupos([this](NivelGrupo n, const LlaveGrupo& k, const GralSuma& s) { cierra(n, k, s); }) {}

    bool correr(int& lineas);

private:
    using D = GraficoGeneral;
    void disposicion();
    void iniciaDocumento();
    bool leerEmpleado(nRecordset& rs, GralEmpleado& e);
    QString consulta(const kv::FiltroEmpleados& filtro) const;
    void cortes(const GralEmpleado& e);
    void cierra(NivelGrupo n, const LlaveGrupo& k, const GralSuma& s);
    void totalesFinales();
    void empleado(const GralEmpleado& e, int& lineas);
    void evaluaTramo(const GralEmpleado& e, const QDate& a, const QDate& b, std::vector<GralDia>& dias,
                     std::vector<bool>& desc, std::vector<bool>& fest);
    void ausencia(GralDia& d, const QDate& fecha);
    bool permisoEspecial(long ntrab, const QDate& fecha);
    QString armaLinea(const std::vector<GralDia>& dias, const QDate& a, const std::vector<bool>& desc,
                      const std::vector<bool>& fest, long& cuenta);
    void imprimeLinea(const GralEmpleado& e, const QString& linea, const QDate& a, bool primera);
    QString celdaMes(const QString& s) const;
    void imprimeCeldas(const QString& linea);
    void encabezadoGrupo();
    void renglonTotal(const QString& etiqueta, const GralColumnas& cols, long cuenta, bool general);
    void renglonNomina(long nomina, const GralColumnas& cols, long cuenta);
    QString filaTotal(const GralColumnas& cols, long cuenta, const QString& s) const;
    void subDep(long dep, const GralSuma& s);
    void subCC(long cc, const GralSuma& s);
    void permisosEspeciales();
    void regla(bool total);
    void nombreGrupo(long cc, long dep);
    QString nombreAgrupador() const;

    GraficoGeneral::Opciones& o;
    const bool e812, sinSubtotales;
    sPrinter& p;
    const QString titulo;

    // Layout.
    bool mes = false;            // one line per employee and month
    QString sep;                 // cell separator of the employee lines
    QString sepTotal;            // of the total rows
    int primeraCelda = 0;        // column of the first cell
    int celdasRelleno = 0;       // cells a line is filled up to
    int celdasTotal = 0;         // cells of a total row
    QString lineaRegla;
    int anchoRegla = 0;
    QString encabezado, anchos;

    // Evaluation.
    cHorario horario;
    tCacheEmpDescansos descansos;
    tCacheCCostos cctos;
    tCacheIncidencias conceptos;
    QHash<QDate, std::vector<bool>> festivos; // by the chunk's first day
    int permitidos = 0;          // floating rest days per week
    bool flotante = false;
    int semana = 0, absorbidas = 0;
    long faltas = 0;             // the employee's absences

    // Totals: the groups', all lines' marked cells per column, the counted lines' marks.
    CorteGrupos<GralSuma> grupos;
    bool alFinal = false, totalesAlFinal = false, nominaAlFinal = false;
    long general = 0;
    GralColumnas colGeneral{};
    QString nombreCCDep;
    bool grupoPendiente = false;
    int gruposImpresos = 0, nominasImpresas = 0;
    long permisosEsp = 0;
    QMap<int, long> porConcepto;
};

void GralCorrida::disposicion()
{
    const QDate& a = o.sel.desde;
    const QDate& b = o.sel.hasta;
    const bool otroMes = a.year() != b.year() || a.month() != b.month();
    mes = e812 ? otroMes && !o.excel : a.daysTo(b) > 18 || otroMes;
    sep = e812 ? (o.excel ? QStringLiteral(" ") : QStringLiteral("¦")) : (o.excel ? QStringLiteral("|") : QStringLiteral("¦"));
    sepTotal = e812 ? QStringLiteral("¦") : sep;
    const QString relleno = o.excel && !e812 ? QStringLiteral("|") : QStringLiteral(" ");
    QString antes, dias;
    anchos = QStringLiteral("9,40,");
    if (mes) {
        if (e812) {
            for (int d = 1; d <= 31; ++d) dias += RA::PadL(QStringLiteral(" ") + QString::number(d), 4);
            dias += QStringLiteral(" Total ");
        } else {
            for (int d = 1; d <= 31; ++d) dias += RA::PadL(QStringLiteral(" ") + QString::number(d), 3) + relleno;
            // The spreadsheet's count starts at its column's left edge: its heading too.
            dias += o.excel ? QStringLiteral("Total   ") : QStringLiteral("  Total ");
        }
        antes = QStringLiteral("Mes|");
        lineaRegla = QString(42, QLatin1Char('-')) + QLatin1Char('+') + gral_repite(QStringLiteral("---+"), 32) + QStringLiteral("------+");
        anchoRegla = 187;
        primeraCelda = 47;
        celdasRelleno = celdasTotal = 31;
    } else if (e812) {
        for (QDate d = a; d <= b; d = d.addDays(1)) {
            dias += QLatin1Char('|') + RA::PadR(QString::number(d.day()), 3);
            anchos += QStringLiteral("4,");
        }
        dias += QStringLiteral(" |Total");
        antes = QStringLiteral("   ");
        lineaRegla = QString(52, QLatin1Char('-')) + QLatin1Char('+') + gral_repite(QStringLiteral("---+"), int(a.daysTo(b)) + 1);
        anchoRegla = 132;
        primeraCelda = 53;
        // A line holds the period's dates, so that its count stands under the header's Total.
        celdasRelleno = int(a.daysTo(b)) + 1;
        celdasTotal = 18;
    } else {
        QString t;
        for (int k = 0; k < 19; ++k) {
            const int d = a.day() + k;
            t += QLatin1Char('|') + (d >= a.day() && d <= b.day() ? RA::PadR(QString::number(d), 3) : QStringLiteral("   "));
            anchos += QStringLiteral("4,");
        }
        dias = QStringLiteral("     ") + t.left(74) + QStringLiteral("  Total");
        antes = QStringLiteral("   ");
        lineaRegla = QString(52, QLatin1Char('-')) + QLatin1Char('+') + gral_repite(QStringLiteral("---+"), 18)
                     + QStringLiteral("------+") + QString(56, QLatin1Char(' '));
        anchoRegla = 132;
        primeraCelda = 53;
        celdasRelleno = celdasTotal = 18;
    }
    anchos += QStringLiteral("5");
    if (o.excel && !e812) {
        // The spreadsheet heading's "|" parts go to the starts of the width list's columns: the
        // widths put each day's heading over its cell, as the cells are written.
        anchos = mes ? QStringLiteral("10,32,3,") + gral_repite(QStringLiteral("4,"), 31) + QStringLiteral("8")
                     : QStringLiteral("10,32,8,") + gral_repite(QStringLiteral("4,"), 18) + QStringLiteral("9");
    }
    const QString nombre = e812 ? QStringLiteral("N  o  m  b  r  e                       ")
                                : QStringLiteral("N  o  m  b  r  e                |");
    if (o.excel && !e812) {
        // The spreadsheet layout: "|" parts one column each.
        encabezado = QStringLiteral(" Empleado|") + nombre + antes + dias;
    } else {
        // On paper the days stand over their cells: the text before them is padded so that each
        // day's separator falls on its cell's, and "|" (which would split the heading into the
        // width list's columns) prints as the rule character.
        const QString izquierda = QStringLiteral(" Empleado ") + nombre.trimmed().remove(QLatin1Char('|'));
        const int inicio = primeraCelda - 1 - (mes ? 3 : int(antes.size()) + (e812 ? 0 : 5));
        encabezado = izquierda.leftJustified(inicio, QLatin1Char(' ')) + antes + dias;
        encabezado.replace(QLatin1Char('|'), QStringLiteral("¦"));
    }
}

void GralCorrida::iniciaDocumento()
{
    p.IniciaReporte();
    p.Empresa(Insta::CIANOM);
    p.Titulo(titulo);
    const QString periodo = QStringLiteral("del ") + o.sel.desde.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" al ")
                            + o.sel.hasta.toString(QStringLiteral("dd/MM/yyyy"));
    const QString prefijo = o.excel && !e812 ? QStringLiteral("\t\t") : QString();
    if (o.sel.agrupador > 0)
        p.AgregaEncabezado(prefijo + QStringLiteral("Grupo: ") + QString::number(o.sel.agrupador) + QStringLiteral(" - ") + nombreAgrupador()
                               + QStringLiteral(", ") + periodo,
                           2);
    else
        p.AgregaEncabezado(prefijo + QString(54, QLatin1Char(' ')) + periodo, 0);
    p.AnchosColumnas(anchos);
    const bool regla = !o.excel || e812;
    if (o.sel.orden == D::Departamental) {
        p.AgregaEncabezado(e812 || !o.excel ? QStringLiteral("Nomi Cc Dp") : QStringLiteral("Nomi|Cc|Dp"));
        p.AgregaEncabezado(encabezado);
        if (e812) p.AgregaEncabezado(lineaRegla);
    } else {
        p.AgregaEncabezado(encabezado);
        if (regla) p.AgregaEncabezado(lineaRegla);
    }
    // The month grid is 178 characters wide: it goes across the page.
    if (mes || e812) p.ConfiguraPagina(-1, -1, 2);
}

bool GralCorrida::leerEmpleado(nRecordset& rs, GralEmpleado& e)
{
    e = GralEmpleado{};
    e.ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
    e.nom = long(rs.toLong(QStringLiteral("NNOMI")));
    e.cc = long(rs.toLong(QStringLiteral("NCCTO")));
    e.dep = long(rs.toLong(QStringLiteral("NDEP")));
    e.puesto = int(rs.toLong(QStringLiteral("NPUESTO_NO")));
    e.permiso = int(rs.toLong(QStringLiteral("NPERCVE")));
    e.rol = int(rs.toLong(QStringLiteral("NROLCVE")));
    e.nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
    e.diasDesc = rs.text(QStringLiteral("NDIASDESC"));
    e.descVariable = rs.toBool(QStringLiteral("NDESCVARIABLE"));
    e.descFlotante = rs.toBool(QStringLiteral("NDESCFLOTANTE"));
    e.movtos = rs.text(QStringLiteral("MOVTOS"));
    e.adicionales = rs.text(QStringLiteral("NDATOS_ADICIONALES"));
    // The employee's records are together: his day rows, or one record without any.
    for (; !rs.eof() && long(rs.toLong(QStringLiteral("NTRAB"))) == e.ntrab; rs.moveNext()) {
        if (rs.isNull(QStringLiteral("REG_FCH"))) continue;
        GralFila f;
        f.turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
        f.e1 = int(rs.toLong(QStringLiteral("REG_ENTRADA1")));
        f.s1 = int(rs.toLong(QStringLiteral("REG_SALIDA1")));
        f.e2 = int(rs.toLong(QStringLiteral("REG_ENTRADA2")));
        f.s2 = int(rs.toLong(QStringLiteral("REG_SALIDA2")));
        f.inc = int(rs.toLong(QStringLiteral("REG_ESINC")));
        f.per = int(rs.toLong(QStringLiteral("REG_ESPER")));
        f.vac = int(rs.toLong(QStringLiteral("REG_ESVAC")));
        f.san = int(rs.toLong(QStringLiteral("REG_ESSAN")));
        f.par = int(rs.toLong(QStringLiteral("REG_ESPAR")));
        f.pesp = int(rs.toLong(QStringLiteral("Reg_esPEsp")));
        e.filas.insert(rs.toDate(QStringLiteral("REG_FCH")), f);
    }
    return true;
}

void GralCorrida::nombreGrupo(long cc, long dep)
{
    nombreCCDep = cctos.Buscar(cc, dep) ? cctos.m_sNomCompleto : QString();
}

QString GralCorrida::nombreAgrupador() const
{
    return kv::sql::escalar(QStringLiteral("SELECT AGR_DESC FROM [CATALOGO AGRUPADORES] WHERE AGR_CVE = ?"), {o.sel.agrupador},
                            {gral_kModulo, QStringLiteral("Reporte")})
        .toString()
        .trimmed();
}

// A new department number (than the last employee's, 0 before the first) always asks for its
// heading; a new payroll or cost centre with the same department number only when the closed
// group had marks.
void GralCorrida::cortes(const GralEmpleado& e)
{
    const bool otroDepartamento = e.dep != (grupos.abierto() ? grupos.llave().dep : 0);
    if (grupos.fila({e.nom, e.cc, e.dep})) nombreGrupo(e.cc, e.dep);
    if (otroDepartamento) grupoPendiente = true;
}

// A closed group with marks asks for the next heading and prints its subtotal row; at the end
// only when more than one group printed, the payroll's only after another payroll's.
void GralCorrida::cierra(NivelGrupo n, const LlaveGrupo& k, const GralSuma& s)
{
    if (s.cuenta <= 0) return;
    grupoPendiente = true;
    if (sinSubtotales || (alFinal && !totalesAlFinal)) return;
    if (n == NivelGrupo::Departamento) subDep(k.dep, s);
    else if (n == NivelGrupo::CentroCosto) subCC(k.cc, s);
    else if (!alFinal || nominaAlFinal) renglonNomina(k.nomina, s.cols, s.cuenta);
}

void GralCorrida::totalesFinales()
{
    if (o.sel.orden == D::Departamental) {
        alFinal = true;
        totalesAlFinal = gruposImpresos > 1;
        nominaAlFinal = nominasImpresas > 0;
        grupos.cierraTodo();
    }
    // The grand total stands whenever something was marked, also when the last group had nothing.
    if (general > 0)
        renglonTotal(QStringLiteral("Total General : ") + QString::number(general), colGeneral, general, true);
    permisosEspeciales();
}

bool GralCorrida::permisoEspecial(long ntrab, const QDate& fecha)
{
    QString sql = QStringLiteral("SELECT Inc_ConCve FROM [REGISTRO INCIDENCIAS] WHERE INC_EMPCVE = ? AND INC_FECHA = ")
                  + Sql::sqlDate(fecha);
    QVariantList v{qlonglong(ntrab)};
    if (o.permisoEspecial > 0) {
        sql += QStringLiteral(" AND Inc_ConCve = ?");
        v << o.permisoEspecial;
    }
    nRecordset rs = kv::sql::abrir(sql + QStringLiteral(" ORDER BY INC_REG"), v, {gral_kModulo, QStringLiteral("Reporte")});
    if (o.permisoEspecial > 0) return rs.ok() && !rs.eof();
    if (rs.ok() && !rs.eof()) ++porConcepto[int(rs.toLong(QStringLiteral("Inc_ConCve")))];
    return true;
}

void GralCorrida::ausencia(GralDia& d, const QDate& fecha)
{
    if (flotante) {
        // Floating rest: the week's allowance of absences is taken first, in 7-day blocks
        // counted from the period's first day.
        const int s = int(o.sel.desde.daysTo(fecha) / 7);
        if (s > semana) {
            semana = s;
            absorbidas = 0;
        }
        if (absorbidas < permitidos) {
            ++absorbidas;
            return;
        }
    }
    d.F = true;
    ++faltas;
}


void GralCorrida::evaluaTramo(const GralEmpleado& e, const QDate& a, const QDate& b, std::vector<GralDia>& dias,
                              std::vector<bool>& desc, std::vector<bool>& fest)
{
    QString movtos = e.movtos;
    std::vector<bool> act;
    RA::GetDiasMovimientos_IMSSAN(a, b, movtos, act);
    int cuenta = 0, programado = 0, nf = 0;
    bool variable = false;
    flotante = false;
    // The employee's own rest settings come with the selection: the cache need not read them.
    descansos.TomaEmpleado(e.ntrab, e.descVariable, e.descFlotante, e.diasDesc, e.rol);
    descansos.Buscar(e.ntrab, a, b, e.diasDesc, int(e.cc), int(e.dep), desc, nullptr, cuenta, flotante, e.puesto, variable,
                     programado);
    // For a floating-rest employee the cache counts the rest days of his week: his allowance.
    permitidos = flotante ? cuenta : 0;
    // The chunk's holidays are the same for every employee: read once per chunk.
    auto f = festivos.find(a);
    if (f == festivos.end()) {
        RA::LeerFestivos(fest, a, b, nf);
        f = festivos.insert(a, fest);
    }
    fest = *f;
    const auto en = [](const std::vector<bool>& v, qint64 k) { return k < qint64(v.size()) && v[size_t(k)]; };
    const auto& c = o.desglose;
    dias.assign(size_t(a.daysTo(b) + 1), GralDia{});
    for (QDate d = a; d <= b; d = d.addDays(1)) {
        const qint64 k = a.daysTo(d);
        GralDia& x = dias[size_t(k)];
        const bool libre = en(desc, k) || en(fest, k), activo = en(act, k);
        const auto it = e.filas.constFind(d);
        if (it == e.filas.constEnd()) {
            if (c[D::Faltas] && !libre && activo) ausencia(x, d);
            continue;
        }
        const GralFila& f = *it;
        const bool checadas = f.e1 + f.s1 + f.e2 + f.s2 > 0;
        if (c[D::Faltas] && !libre && !checadas && activo && f.inc + f.per + f.vac + f.san + f.par == 0) ausencia(x, d);
        if (c[D::Asistencia] && checadas) {
            x.A = true;
            x.INC = (f.e1 > 0) != (f.s2 > 0);
        }
        if (c[D::Retardos]) {
            // Only the two entries count here: no exit punch is passed.
            x.minutos = horario.minutosTarde(f.turno, RA::DiaSemana(d), RA::IntBd2Int(f.e1), 0, RA::IntBd2Int(f.e2), 0, e.permiso);
            x.R = x.minutos > 0;
        }
        x.V = c[D::Vacaciones] && f.vac > 0;
        x.P = c[D::Permisos] && f.per > 0;
        x.I = c[D::Incapacidades] && f.inc > 0;
        x.S = c[D::Sanciones] && f.san > 0;
        x.FP = c[D::FaltaParcial] && f.par > 0;
        if (c[D::PermisosEspeciales] && f.pesp > 0 && permisoEspecial(e.ntrab, d)) {
            x.PE = true;
            ++permisosEsp;
        }
    }
}

QString GralCorrida::armaLinea(const std::vector<GralDia>& dias, const QDate& a, const std::vector<bool>& desc,
                               const std::vector<bool>& fest, long& cuenta)
{
    const auto en = [](const std::vector<bool>& v, size_t k) { return k < v.size() && v[k]; };
    QString l;
    int celdas = 0;
    if (mes)
        for (int d = 1; d < a.day(); ++d, ++celdas) l += sep + QStringLiteral("   ");
    cuenta = 0;
    for (size_t k = 0; k < dias.size(); ++k, ++celdas) {
        const GralDia& x = dias[k];
        const QDate d = a.addDays(qint64(k));
        if (!x.marcado()) {
            l += sep + (en(desc, k) ? QStringLiteral(" D ") : en(fest, k) ? QStringLiteral("FES") : QStringLiteral("   "));
            continue;
        }
        if (x.R) {
            l += sep + (o.retardoConR ? QStringLiteral("  R") : RA::PadR(QString::number(x.minutos), 3));
        } else {
            QString codigo;
            if (x.V) codigo = QStringLiteral("V");
            else if (x.I) codigo = QStringLiteral("I");
            else if (x.P) codigo = QStringLiteral("P");
            else if (x.S) codigo = QStringLiteral("S");
            else if (x.FP) codigo = QStringLiteral("F");
            else if (x.PE) codigo = QStringLiteral("P*");
            else if (x.A && x.INC) codigo = o.marcaIncompleta && !o.caracter.trimmed().isEmpty() ? o.caracter.trimmed().left(1) : QStringLiteral("A");
            else if (x.A) codigo = en(fest, k) ? QStringLiteral("L") : QStringLiteral("A");
            else codigo = QStringLiteral("F");
            l += sep + QLatin1Char(' ') + codigo.leftJustified(2, QLatin1Char(' '));
        }
        const int col = mes ? d.day() : int(o.sel.desde.daysTo(d)) + 1;
        ++cuenta;
        GralSuma& grupo = grupos.suma();
        ++grupo.cuenta;
        ++grupo.cols[size_t(col)];
        ++colGeneral[size_t(col)];
    }
    for (; celdas < celdasRelleno; ++celdas) l += sep + QStringLiteral("   ");
    return l + sep + RA::PadR(QString::number(cuenta), 6) + sep;
}

QString GralCorrida::celdaMes(const QString& s) const
{
    // The month column before the cells: the separator (a blank in the spreadsheet layout).
    return (e812 ? QStringLiteral("¦") : QString(sep).replace(QLatin1Char('|'), QLatin1Char(' '))) + s;
}

void GralCorrida::regla(bool total)
{
    if (o.excel && !e812) return;
    p.Imprime(lineaRegla, e812 && !mes && !total ? 0 : anchoRegla, 1);
}

void GralCorrida::imprimeCeldas(const QString& linea)
{
    // "|" before every cell and after the count: the cells, then the count.
    const QStringList partes = linea.split(QLatin1Char('|'));
    const int n = int(partes.size()) - 3;
    for (int i = 0; i < n; ++i) gral_celda(p, partes[1 + i], 3, primeraCelda + 4 * i);
    if (n >= 0) gral_celda(p, partes[1 + n], 7, primeraCelda + 4 * n);
}

void GralCorrida::imprimeLinea(const GralEmpleado& e, const QString& linea, const QDate& a, bool primera)
{
    if (primera) {
        if (mes && p.LineasRestantes() < 5) p.NuevaPagina();
        p.ImprimeNumero(double(e.ntrab), 9, 0, false, false, 0, 1);
        p.Imprime(e.nombre, 30, 11);
    }
    if (mes) {
        if (o.excel && !e812) gral_celda(p, RA::Date2Str(a, 3), 4, 43);
        else p.Imprime(celdaMes(RA::Date2Str(a, 3)), 4, 43);
    }
    if (e812 || !o.excel) p.Imprime(linea, 150, primeraCelda);
    else imprimeCeldas(linea);
    p.SaltoLinea();
    regla(false);
    p.SaltoLinea();
}

QString GralCorrida::filaTotal(const GralColumnas& cols, long cuenta, const QString& s) const
{
    QString l;
    for (int c = 1; c <= celdasTotal; ++c) {
        const long v = cols[size_t(c)];
        l += s + (v < 1 ? QStringLiteral("   ") : v < 10 ? RA::PadR(QString::number(v), 2) + QLatin1Char(' ') : RA::PadR(QString::number(v), 3));
    }
    return l + s + RA::PadR(QString::number(cuenta), 6) + s;
}

void GralCorrida::renglonTotal(const QString& etiqueta, const GralColumnas& cols, long cuenta, bool general)
{
    p.Imprime(etiqueta, 30, 10);
    const QString l = filaTotal(cols, cuenta, sepTotal);
    if (mes) p.Imprime(e812 ? QStringLiteral("¦   ") : QString(sepTotal).replace(QLatin1Char('|'), QLatin1Char(' ')) + QStringLiteral("   "), 4, 43);
    if (e812) p.Imprime(l, mes ? 150 : 120, mes ? 47 : 53);
    else if (o.excel) imprimeCeldas(l);
    else p.Imprime(l, 150, primeraCelda);
    p.SaltoLinea();
    regla(true);
    p.SaltoLinea(general ? 2 : 1);
}

void GralCorrida::renglonNomina(long nomina, const GralColumnas& cols, long cuenta)
{
    p.Imprime(QStringLiteral("Total Nómina ") + QString::number(nomina) + QStringLiteral(": ") + QString::number(cuenta), 30, 10);
    if (mes) p.Imprime(sepTotal + QStringLiteral("   "), 4, 43);
    p.Imprime(filaTotal(cols, cuenta, sepTotal), mes ? 150 : 120, mes ? 47 : 53);
    p.SaltoLinea();
    regla(true);
    p.SaltoLinea(1);
    ++nominasImpresas;
}

void GralCorrida::subDep(long dep, const GralSuma& s)
{
    renglonTotal(QStringLiteral("Total Departamento ") + QString::number(dep) + QStringLiteral(": ") + QString::number(s.cuenta), s.cols,
                 s.cuenta, false);
    ++gruposImpresos;
}

void GralCorrida::subCC(long cc, const GralSuma& s)
{
    renglonTotal(QStringLiteral("Total Centro de costo ") + QString::number(cc) + QStringLiteral(": ") + QString::number(s.cuenta), s.cols,
                 s.cuenta, false);
}

void GralCorrida::encabezadoGrupo()
{
    if (p.LineasRestantes() < 6) p.NuevaPagina();
    p.SaltoLinea();
    p.Estilo(11);
    const LlaveGrupo& g = grupos.llave();
    p.ImprimeNumero(double(g.nomina), 4, 0, false, false, 0, 1);
    p.ImprimeNumero(double(g.cc), 2, 0, false, false, 0, 1);
    p.ImprimeNumero(double(g.dep), 2, 0, false, false, 0, 2);
    p.Imprime(nombreCCDep, 37, 13);
    p.SaltoLinea();
    p.Estilo(12);
    regla(false);
    p.SaltoLinea();
    grupoPendiente = false;
    ++gruposImpresos;
}

void GralCorrida::empleado(const GralEmpleado& e, int& lineas)
{
    faltas = 0;
    semana = 0;
    absorbidas = 0;
    bool primera = true;
    for (QDate a = o.sel.desde; a <= o.sel.hasta;) {
        const QDate b = mes ? std::min(o.sel.hasta, QDate(a.year(), a.month(), a.daysInMonth())) : o.sel.hasta;
        std::vector<GralDia> dias;
        std::vector<bool> desc, fest;
        evaluaTramo(e, a, b, dias, desc, fest);
        long cuenta = 0;
        const QString linea = armaLinea(dias, a, desc, fest, cuenta);
        if (faltas >= o.minimoFaltas) {
            general += cuenta;
            if (cuenta >= 1) {
                if (grupoPendiente) encabezadoGrupo();
                ++lineas;
                if (!o.totales) {
                    imprimeLinea(e, linea, a, primera);
                    primera = false;
                }
                if (p.LineasRestantes() < 4) p.NuevaPagina();
            }
        }
        a = b.addDays(1);
    }
}

void GralCorrida::permisosEspeciales()
{
    if (!o.desglose[D::PermisosEspeciales]) return;
    if (o.permisoEspecial > 0) {
        p.ImprimeRenglon(QStringLiteral("Filtrado por permiso especial: ")
                         + (conceptos.Buscar(o.permisoEspecial) ? conceptos.Nombre : QString()));
        p.Imprime(QStringLiteral("Total permiso especial: ") + QString::number(permisosEsp), 0);
        p.SaltoLinea();
    } else if (o.totalPermisosEspeciales) {
        p.ImprimeRenglon(QStringLiteral("Total permisos especiales: ") + QString::number(permisosEsp));
        p.ImprimeRenglon(QStringLiteral("Desglose:"));
        for (auto it = porConcepto.cbegin(); it != porConcepto.cend(); ++it) {
            if (it.key() < 1) continue;
            p.Imprime(conceptos.Buscar(it.key()) ? conceptos.Nombre : QString::number(it.key()), 45);
            p.ImprimeNumero(double(it.value()), 4, 0, false, false, 50);
            p.SaltoLinea();
        }
    }
}

// The selected employees with their day rows of the period, in the report's order.
QString GralCorrida::consulta(const kv::FiltroEmpleados& filtro) const
{
    QString cond = filtro.condicion();
    // Exempt employees have no absences to show; an employee without the mark is not exempt.
    if (o.desglose[D::Faltas])
        cond = QStringLiteral("(EM.NNOVALIDAR IS NULL OR EM.NNOVALIDAR = ") + Sql::SqlTrue(false) + QLatin1Char(')')
               + (cond.isEmpty() ? QString() : QStringLiteral(" AND ") + cond);
    QString sql = QStringLiteral(
                      "SELECT EM.NTRAB, EM.NNOM, EM.NNOMI, EM.NCCTO, EM.NDEP, EM.MOVTOS, EM.NDIASDESC, EM.NPERCVE, EM.NPUESTO_NO, "
                      "EM.NDATOS_ADICIONALES, EM.NDESCVARIABLE, EM.NDESCFLOTANTE, EM.NROLCVE, RM.REG_FCH, RM.REG_TURNO, "
                      "RM.REG_ENTRADA1, RM.REG_SALIDA1, RM.REG_ENTRADA2, "
                      "RM.REG_SALIDA2, RM.REG_ESINC, RM.REG_ESPER, RM.REG_ESVAC, RM.REG_ESSAN, RM.REG_ESPAR, RM.Reg_esPEsp "
                      "FROM [CATALOGO EMPLEADOS] AS EM LEFT JOIN (SELECT * FROM [REGISTRO MOVIMIENTOS] WHERE REG_FCH BETWEEN ")
                  + Sql::sqlDate(o.sel.desde) + QStringLiteral(" AND ") + Sql::sqlDate(o.sel.hasta)
                  + QStringLiteral(") AS RM ON RM.REG_EMPCVE = EM.NTRAB");
    if (!cond.isEmpty()) sql += QStringLiteral(" WHERE ") + cond;
    // Each employee's records stay together in every order: two of one name do not mix their days.
    sql += o.sel.orden == D::Alfabetico      ? QStringLiteral(" ORDER BY EM.NNOM, EM.NTRAB, RM.REG_FCH")
           : o.sel.orden == D::Departamental ? QStringLiteral(" ORDER BY EM.NNOMI, EM.NCCTO, EM.NDEP, EM.NTRAB, RM.REG_FCH")
                                         : QStringLiteral(" ORDER BY EM.NTRAB, RM.REG_FCH");

    return sql;
}

bool GralCorrida::correr(int& lineas)
{
    lineas = 0;
    if (!o.sel.desde.isValid() || !o.sel.hasta.isValid()) return false;
    if (!periodoCorrecto(o.sel.desde, o.sel.hasta, titulo)) return false;
    disposicion();
    if (!mes && celdasRelleno > 31) {
        // One column per date holds at most a month.
        kv::MsgBox(QStringLiteral("El período no puede pasar de 31 días en este formato. Por favor verifique."), kv::vbExclamation,
                   titulo);
        return false;
    }

    kv::FiltroEmpleados::Derechos derechos = kv::FiltroEmpleados::Derechos::consulta();
    if (e812) {
        // This edition narrows by the user's cost centres and departments only.
        const tUsuarios& u = Usuario();
        derechos.supervisor = u.AplicaPermisosEnGeneral ? u.PermisosSupevisores().trimmed() : QString();
    }
    kv::FiltroEmpleados filtro(QStringLiteral("EM"), derechos);
    o.sel.turnoDeNomina(D::Turno, o.turnoNomina);
    if (!o.sel.filtrar(filtro, titulo)) return false;
    const QString sql = consulta(filtro);
    horario.Leer();
    if (!cctos.Leer() || !descansos.Leer(o.sel.hasta, 0, true)) return false;
    nRecordset rs = kv::sql::abrir(sql, filtro.valores(), {gral_kModulo, QStringLiteral("Reporte")});
    if (!rs.ok()) return false;

    iniciaDocumento();
    bool cancelado = false;
    GralEmpleado e;
    while (!rs.eof()) {
        QCoreApplication::processEvents();
        leerEmpleado(rs, e);
        if (!o.sel.adicionalesCoinciden(e.adicionales)) continue;
        if (p.Cancelado()) {
            cancelado = true;
            break;
        }
        if (o.sel.orden == D::Departamental) cortes(e);
        empleado(e, lineas);
    }
    if (!cancelado) totalesFinales();
    p.TerminaReporte();
    return true;
}

} // namespace

bool GraficoGeneral::imprimir(Opciones& o, int edicion)
{
    GralCorrida c(o, edicion);
    return c.correr(m_lineas);
}

} // namespace kv::reports
