/*
 * Loads the active pre-payroll rules, prepares each one once, and turns an employee's days into
 * payroll concepts. CargarReglas reads the rows and passes them to fijarReglas, which parses
 * formulas and lists into m_preparadas, index for index with m_reglas. aplicarReglas then tallies
 * the days, filters each rule by the employee's data and groups, and evaluates it once for the
 * period or once for each matching day. Formula values gather in ResultadosRegla, which is cleared
 * for each employee and lets a formula use the rules computed before it. The rules must be loaded
 * before aplicarReglas runs, and they are applied in the order given.
 */
#include "payroll/reglas/ReglasPrenomina.h"

#include "core/Globales.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"

#include <cmath>

namespace kv::payroll {

namespace reglas_detalle {

const QString kModulo = QStringLiteral("REP_PRENOMINA");

// ManejaError gets only the module and routine names, so the text travels in the error raised just
// before it; keep the two calls in this order. The callers here carry on afterwards and return
// false or 0.
void reportaRegla(const char* rutina, const QString& texto)
{
    Globales::raiseErr(Globales::ErrClass::Other, 13, texto);
    ManejaError(kModulo, QString::fromLatin1(rutina), QString(), true);
}

// The whole trimmed text must be an integer: "12a", "1.5" and an empty text return false and leave
// v at 0.
bool enteroEstricto(const QString& t, long& v)
{
    bool ok = false;
    v = t.trimmed().toLong(&ok);
    return ok;
}

// Kinds of days that can enter a rule's tally, by position of Reg_NoAplicaPara, with the text
// that names them in the warnings.
constexpr const char* kTextosTally[17] = {"Faltas,",           " Retardos,",        " PermisosSG,",       " PermisosCG,",
                                          " PermisosSGParcial,", " PermisosCGParcial,", " Sanción,",         " Inc.xMat.,",
                                          " Inc.xEnfGral.3,",  " Inc.xEnfGral.>3,", " Inc.xRiesgo,",      " Inc. Interna,",
                                          " Días laborados,",  " Dom. trabajado,",  " Desc. trabajado,",  " Vacaciones,",
                                          " Día Incompleto,"};

// The index into posicion is shared with kTextosTally and with the flags of noAplicaPara, so the
// three must keep the same order.
struct Tally {
    double pdiatra = 0, pdiaaus = 0, pdiaret = 0, pdiavac = 0, pdiafestivo = 0, minutosExtra = 0, desclab = 0, peresp = 0;
    int activos = 0, inactivos = 0;
    std::array<double, 17> posicion {};
};

// The counts do not exclude one another. A worked day of type 1 with a late arrival, neither rest
// nor holiday, adds one to pdiatra, to pdiaret and to posicion[12].
Tally cuentaDias(const EmpleadoRegla& e, const std::vector<DiaRegla>& dias)
{
    Tally t;
    const bool e99 = Insta::swEmpresa == Insta::kEdicion99;
    for (const DiaRegla& d : dias) {
        const bool ignora = e99 && d.turno > 97; // edition 99 leaves these shifts out of most counts
        const bool trabajo = d.horasTrabajadas > 0;
        const bool libre = d.descanso || d.festivo;
        // A day of type 2 counts as worked for an employee with nnovalidar; for the others the
        // next line counts it as an absence.
        if (d.tipoDia == 1 || (d.tipoDia == 2 && e.nnovalidar)) ++t.pdiatra;
        // The second half finds absences that no day type records: an active day of type 0,
        // neither rest nor holiday, without hours worked. The ignora test covers only the first
        // half.
        if ((!ignora && d.tipoDia == 2 && !e.nnovalidar) || (!trabajo && !libre && d.activo && d.tipoDia == 0)) ++t.pdiaaus;
        if (!ignora && trabajo && d.retardo && !libre) ++t.pdiaret;
        if (!ignora && d.tipoDia == 3) ++t.pdiavac;
        if (d.festivo && d.tipoDia == 0) ++t.pdiafestivo;
        if (trabajo && d.horasExtrasPagar > 0) t.minutosExtra += d.horasExtrasPagar;
        if (trabajo && libre) ++t.desclab;
        if (d.tipoDia == 7 && !libre) ++t.peresp;
        if (d.activo) ++t.activos;
        else ++t.inactivos;
        // From here on an ignored shift adds nothing. Positions 0, 1 and 15 are copied after the
        // loop from counters that made their own ignora test above.
        if (ignora) continue;
        if (d.tipoDia == 5 && !libre) {
            if (d.tipoPermiso == 1) ++t.posicion[2];
            else if (d.tipoPermiso == 2) ++t.posicion[3];
        }
        if (!libre && d.permisoParcialSinGoce) ++t.posicion[4];
        if (!libre && d.permisoParcialConGoce) ++t.posicion[5];
        if (d.tipoDia == 6 && !libre) ++t.posicion[6];
        if (d.tipoDia == 4) {
            // Only type 2 is split further, by subtype, into positions 8 and 9; any other type or
            // subtype adds to no position.
            switch (d.tipoIncapacidad) {
            case 0: ++t.posicion[7]; break;
            case 1: ++t.posicion[10]; break;
            case 3: ++t.posicion[11]; break;
            case 2:
                if (d.subtipoIncapacidad == 1) ++t.posicion[8];
                else if (d.subtipoIncapacidad == 2) ++t.posicion[9];
                break;
            default: break;
            }
        }
        if (trabajo && !d.descanso) ++t.posicion[12];
        if (trabajo && d.septimo) ++t.posicion[13];
        if (d.diaIncompleto) ++t.posicion[16];
    }
    // Copied once the loop has finished, when the three counters hold their final values.
    t.posicion[0] = t.pdiaaus;
    t.posicion[1] = t.pdiaret;
    t.posicion[15] = t.pdiavac;
    return t;
}

// Blank text or a lone "T" means no filter at all, with surrounding spaces ignored.
bool listaAbierta(const QString& lista)
{
    const QStringView t = QStringView(lista).trimmed();
    return t.isEmpty() || t == u"T";
}

// Whether a rule's option is exactly the letter.
bool es(const QString& opcion, char16_t letra)
{
    return opcion.size() == 1 && opcion.front() == letra;
}

// Whether the flag at position p of a row of "S"/"N" flags is set.
bool marcada(const QString& flags, qsizetype p)
{
    // A position beyond the end reads as not set, so a short or empty row needs no padding.
    return p >= 0 && p < flags.size() && flags.at(p) == u'S';
}

} // namespace reglas_detalle


// Parses the list on every call; code that asks about the same list repeatedly should keep a
// ListaOcurrencias, as fijarReglas does.
bool BuscarOcurrencia(double valor, const QString& lista)
{
    return ListaOcurrencias(lista).contiene(valor);
}

// "1,5-8" becomes the single value 1 and the range 5 to 8. A hyphen always means a range, so "-3"
// is a range without a start and is not valid. An empty list keeps no pieces and therefore matches
// nothing.
ListaOcurrencias::ListaOcurrencias(const QString& lista) : m_lista(lista)
{
    if (lista.isEmpty()) return;
    for (const QString& bruta : lista.split(QLatin1Char(','))) {
        const QString pieza = bruta.trimmed();
        const int guion = int(pieza.indexOf(QLatin1Char('-')));
        Pieza p;
        if (guion >= 0) {
            long desde = 0, hasta = 0;
            p.rango = true;
            p.valida = reglas_detalle::enteroEstricto(pieza.left(guion), desde) &&
                       reglas_detalle::enteroEstricto(pieza.mid(guion + 1), hasta);
            p.desde = double(desde);
            p.hasta = double(hasta);
        } else {
            p.desde = valNumero(pieza);
        }
        m_piezas.push_back(p);
        // Nothing after a bad range is ever looked at.
        if (!p.valida) break;
    }
}

// Pieces are tried in order, so a bad range is reported only when nothing before it matched. With
// "3,5-x,7", the value 3 returns true silently, while 7 raises the report and returns false,
// because parsing stopped at "5-x".
bool ListaOcurrencias::contiene(double valor) const
{
    for (const Pieza& p : m_piezas) {
        if (!p.valida) {
            reglas_detalle::reportaRegla("BuscarOcurrencia", QStringLiteral("Lista no válida: ") + m_lista);
            return false;
        }
        // Both ends of a range are included; a reversed one such as "8-5" matches nothing.
        if (p.rango ? valor >= p.desde && valor <= p.hasta : p.desde == valor) return true;
    }
    return false;
}

// A rule is still valid on its validity date itself, as the query compares with >= hoy.
bool ReglasPrenomina::CargarReglas(const QDate& hoy)
{
    m_reglas.clear();
    m_preparadas.clear();
    m_usanDiaIncompleto = false;
    // In rule-number order: a formula reads REGLAn only once rule n has been computed. A rule
    // without a stored validity date has none, as the rule window's zero date.
    const QString sql = QStringLiteral(
        "SELECT Reg_Cve, Reg_Desc, Reg_PerTipo, Reg_TraTipo, Reg_NomTipo, Reg_Ccto, Reg_DepCve, Reg_Clalab, Reg_PueCve, "
        "Reg_TurCve, Reg_EmpCve, Reg_BaseOper, Reg_PagarEn, Reg_Formula, Reg_FormaApli, Reg_NoAplicaPara, Reg_DiasTope, "
        "Reg_PagarPC, Reg_IdConCve, Reg_PerTrab, Reg_TurAsisCve, Reg_PDia, Reg_DiaSemana, ROPCAGRUPA, RAGRUPACION, "
        "Reg_NoDiaxDiaTurno, Reg_PerMin FROM [CATALOGO REGLAS] WHERE Reg_Activo = ") +
                        Sql::SqlTrue() + QStringLiteral(" AND (Reg_Vigencia IS NULL OR Reg_Vigencia <= ? OR Reg_Vigencia >= ?) ORDER BY Reg_Cve");
    // The parameters fill the question marks in order: the zero date first, then today.
    nRecordset rs = kv::sql::abrir(sql, {Sql::fechaParam(Sql::zeroDate()), Sql::fechaParam(hoy)},
                                   kv::sql::Donde(reglas_detalle::kModulo, QStringLiteral("CargarReglas")));
    // The previous rules were already cleared, so after a failed query aplicarReglas only resets
    // the results and adds no concepts.
    if (!rs.ok()) return false;
    std::vector<Regla> reglas;
    for (; !rs.eof(); rs.moveNext()) {
        Regla r;
        r.cve = int(rs.toLong(QStringLiteral("Reg_Cve")));
        r.desc = rs.text(QStringLiteral("Reg_Desc"));
        r.perTipo = rs.text(QStringLiteral("Reg_PerTipo"));
        r.traTipo = rs.text(QStringLiteral("Reg_TraTipo"));
        r.nomTipo = rs.text(QStringLiteral("Reg_NomTipo"));
        r.ccto = rs.text(QStringLiteral("Reg_Ccto"));
        r.depCve = rs.text(QStringLiteral("Reg_DepCve"));
        r.clalab = rs.text(QStringLiteral("Reg_Clalab"));
        r.pueCve = rs.text(QStringLiteral("Reg_PueCve"));
        r.turCve = rs.text(QStringLiteral("Reg_TurCve"));
        r.empCve = rs.text(QStringLiteral("Reg_EmpCve"));
        // The one-letter options are trimmed here because es() accepts exactly one character; a
        // padded "U " would not be recognised.
        r.baseOper = rs.text(QStringLiteral("Reg_BaseOper")).trimmed();
        r.pagarEn = rs.text(QStringLiteral("Reg_PagarEn")).trimmed();
        r.formulaTexto = rs.text(QStringLiteral("Reg_Formula"));
        r.formaApli = rs.text(QStringLiteral("Reg_FormaApli")).trimmed();
        r.noAplicaPara = rs.text(QStringLiteral("Reg_NoAplicaPara"));
        r.diasTope = int(rs.toLong(QStringLiteral("Reg_DiasTope")));
        r.pagarPC = rs.text(QStringLiteral("Reg_PagarPC")).trimmed();
        r.idConCve = int(rs.toLong(QStringLiteral("Reg_IdConCve")));
        r.perTrab = rs.text(QStringLiteral("Reg_PerTrab")).trimmed();
        r.turAsisCve = rs.text(QStringLiteral("Reg_TurAsisCve"));
        r.pDia = rs.toBool(QStringLiteral("Reg_PDia"));
        r.diaSemana = rs.text(QStringLiteral("Reg_DiaSemana"));
        r.opcAgrupa = int(rs.toLong(QStringLiteral("ROPCAGRUPA")));
        r.agrupacion = rs.text(QStringLiteral("RAGRUPACION"));
        r.noDiaxDiaTurno = rs.toBool(QStringLiteral("Reg_NoDiaxDiaTurno"));
        r.perMin = int(rs.toLong(QStringLiteral("Reg_PerMin")));
        reglas.push_back(std::move(r));
    }
    fijarReglas(std::move(reglas));
    return true;
}

// aplicarReglas pairs m_reglas[i] with m_preparadas[i], so both must be filled together and in the
// same order. A rule changed after this call would keep its old prepared lists and options.
void ReglasPrenomina::fijarReglas(std::vector<Regla> reglas)
{
    m_reglas = std::move(reglas);
    m_preparadas.clear();
    m_usanDiaIncompleto = false;
    bool aviso = false;
    for (Regla& r : m_reglas) {
        // Each formula is read once for the whole run.
        r.formula = Expresion(r.formulaTexto, Expresion::Dialecto::Formula);
        // However many formulas are nested too deeply, the message box appears once per load.
        if (r.formula.fallo() == Expresion::Fallo::Profundidad && !aviso) {
            aviso = true;
            MsgBox(Expresion::avisoProfundidad(Expresion::Dialecto::Formula), vbExclamation | vbOKOnly);
        }
        // The incomplete day is position 16, the last of 17, so the final letter stands for it
        // only when the row has its full length.
        if (r.noAplicaPara.size() == 17 && r.noAplicaPara.endsWith(QLatin1Char('S'))) m_usanDiaIncompleto = true;
        // So are its lists and options, asked again for every employee.
        Preparada p;
        const QString* listas[] = {&r.perTipo, &r.traTipo, &r.nomTipo, &r.ccto, &r.depCve, &r.clalab, &r.pueCve, &r.turCve, &r.empCve};
        for (size_t i = 0; i < p.listas.size(); ++i) {
            // Here only an exact "T" lets everyone through. An empty list is parsed into no pieces
            // and so accepts no employee, unlike the shift and weekday lists below, where empty
            // means open.
            p.todos[i] = reglas_detalle::es(*listas[i], u'T');
            if (!p.todos[i]) p.listas[i] = ListaOcurrencias(*listas[i]);
        }
        p.sinFormula = r.formulaTexto.trimmed().isEmpty();
        p.todosTrabajan = reglas_detalle::es(r.perTrab, u'T');
        p.sinCondicion = reglas_detalle::es(r.formaApli, u'N');
        p.bajoTope = reglas_detalle::es(r.formaApli, u'X');
        p.proporcional = reglas_detalle::es(r.pagarPC, u'P');
        p.pagaConMinimo = reglas_detalle::es(r.pagarEn, u'M');
        p.pagaSiempre = reglas_detalle::es(r.pagarEn, u'C');
        p.enUnidades = reglas_detalle::es(r.baseOper, u'U');
        p.enImporte = reglas_detalle::es(r.baseOper, u'I');
        p.turnoAbierto = reglas_detalle::listaAbierta(r.turAsisCve);
        p.diaAbierto = reglas_detalle::listaAbierta(r.diaSemana);
        // One closed filter, by shift or by weekday, is enough to move the rule from a single
        // evaluation for the period to one for each day that passes.
        p.porDia = !p.turnoAbierto || !p.diaAbierto;
        if (!p.turnoAbierto) p.turnos = ListaOcurrencias(r.turAsisCve.trimmed());
        if (!p.diaAbierto) p.diasSemana = ListaOcurrencias(r.diaSemana.trimmed());
        p.turno = long(valNumero(r.turAsisCve));
        p.turnoTexto = QString::number(p.turno);
        m_preparadas.push_back(std::move(p));
    }
}

// Only sinFormula is filled in because calcula reads nothing else from Preparada. The result is
// still written to ResultadosRegla, so formulas evaluated later will see it.
double ReglasPrenomina::calcularRegla(const Regla& regla, const Expresion::Valores& valores, bool sinRedondeo)
{
    Preparada p;
    p.sinFormula = regla.formulaTexto.trimmed().isEmpty();
    return calcula(regla, p, valores, sinRedondeo);
}

// The rule number is the index into ResultadosRegla, so a number outside the array is reported and
// gives 0 instead of being written. A blank formula counts as 0 and is not run.
double ReglasPrenomina::calcula(const Regla& regla, const Preparada& p, const Expresion::Valores& valores, bool sinRedondeo)
{
    const double v = p.sinFormula ? 0.0 : regla.formula.corrida(ResultadosRegla, valores, sinRedondeo);
    if (regla.cve < 0 || regla.cve >= Expresion::kResultados) {
        reglas_detalle::reportaRegla("calcularRegla", QStringLiteral("Regla fuera de 0 a 99: ") + QString::number(regla.cve));
        return 0.0;
    }
    // This is the bare formula value, before evalua's proportional cut and payment checks, so a
    // later formula can read a value that was not paid. A rule evaluated by day overwrites it each
    // time, leaving the last day's value.
    ResultadosRegla[std::size_t(regla.cve)] = v;
    return v;
}

void ReglasPrenomina::aplicarReglas(const EmpleadoRegla& e, const std::vector<DiaRegla>& dias, const PeriodoRegla& periodo,
                                    TablaConceptos& conceptos)
{
    // Done before the early returns, so that no result of the previous employee remains.
    ResultadosRegla.fill(0.0);
    if (m_reglas.empty()) return;
    const reglas_detalle::Tally t = reglas_detalle::cuentaDias(e, dias);
    // With 6 working days and 6 inactive ones the employee gets no rules at all, unless he worked
    // on a rest day or holiday.
    if (e.diasLaborables <= t.inactivos && t.desclab == 0) return;

    QString nombre; // for the warnings, made on the first
    const auto avisa = [&](const Regla& r, const QString& texto) {
        if (!periodo.aviso) return;
        if (nombre.isNull()) nombre = QString(e.nombre).replace(QLatin1Char('/'), QLatin1Char(' '));
        periodo.aviso(kAvisoRegla, e.ntrab, nombre, QStringLiteral("Regla #") + QString::number(r.cve) + texto);
    };
    const bool e120 = Insta::swEmpresa == Insta::kEdicion120;
    const QString mesPago = periodo.mesPago.trimmed();
    QDate fechaRegistrada; // the last day a listed shift matched, for dated concepts
    // Both totals last for the whole employee, so rules that pay concept 4 and rules that pay
    // concept 62 draw on the same nine hours.
    double semana1 = 0, semana2 = 0; // overtime hours of each week, for edition 120's split

    // These values hold for all the employee's rules. Positions 1 and 9 are set inside evalua,
    // since they differ between a whole period and a single day.
    Expresion::Valores valores {};
    valores[2] = t.pdiaaus;
    valores[3] = t.pdiaret;
    valores[4] = periodo.dias;
    // The tally keeps minutes and formulas receive hours: 90 minutes become 1.5.
    valores[5] = t.minutosExtra / 60.0;
    valores[6] = e.salarioDiario;
    valores[8] = t.pdiavac;
    valores[10] = e.desayunos;
    valores[11] = e.comidas;
    valores[12] = e.cenas;
    valores[13] = t.desclab;
    valores[14] = t.peresp;

    // Steps from the condition to the concept, for the whole period or one day.
    const auto evalua = [&](const Regla& r, const Preparada& pr, double pdiatra, double pdiafestivo) {
        // Unless the rule is open to all, the active days must equal the days of the period: 14
        // out of 15 end here, before the formula runs, so no result is stored.
        if (!pr.todosTrabajan && t.activos != periodo.dias) return;
        valores[1] = pdiatra;
        valores[9] = pdiafestivo;
        double valor = 0;
        if (pr.sinCondicion) {
            valor = calcula(r, pr, valores, e120);
        } else {
            // Adds up the flagged positions: with flags at 0 and 1, two absences and one late
            // arrival give 3. This is always the tally of the whole period, even when a single day
            // is being evaluated.
            double cuenta = 0;
            QString motivos;
            for (int p = 0; p < 17; ++p)
                if (reglas_detalle::marcada(r.noAplicaPara, p)) {
                    cuenta += t.posicion[std::size_t(p)];
                    if (t.posicion[std::size_t(p)] > 0) motivos += QString::fromUtf8(reglas_detalle::kTextosTally[p]);
                }
            if (motivos.endsWith(QLatin1Char(','))) motivos.chop(1);
            if (!motivos.trimmed().isEmpty()) avisa(r, QStringLiteral("-No cumple por: ") + motivos);
            // With diasTope at 3 and a tally of 3, a rule marked "X" does not apply, as it needs
            // fewer, while the other conditional rules do.
            const bool aplica = pr.bajoTope ? cuenta < r.diasTope : cuenta >= r.diasTope;
            if (aplica) {
                // Proportional example: a formula value of 200, diasTope 4 and a tally of 1 pay (4
                // - 1) * 200 / 4 = 150. A diasTope of 0 gives 0, which also avoids dividing by
                // zero.
                valor = calcula(r, pr, valores, false);
                // A proportional payment shrinks with the tally but never turns into a deduction.
                if (pr.proporcional)
                    valor = r.diasTope > 0 ? std::max(0.0, (r.diasTope - cuenta) * valor / r.diasTope) : 0.0;
            }
        }
        // "M" pays only when the days worked on rest days or holidays reach perMin, "C" pays every
        // time, and any other value must equal the payment month text exactly.
        if (pr.pagaConMinimo) {
            if (t.desclab < r.perMin) valor = 0;
        } else if (!pr.pagaSiempre && r.pagarEn != mesPago) {
            valor = 0;
        }
        // Zero adds no concept, whether it comes from the formula, the condition or the payment
        // check.
        if (valor == 0) return;
        double unidades = 0, importe = 0;
        if (pr.enUnidades) unidades = valor;
        else if (pr.enImporte) importe = valor;
        else if (r.idConCve > 0) {
            unidades = valor;
            // Without a fixed base the concept carries both figures: 2 units at a daily salary of
            // 300 and 50 percent give an amount of 300. With no callback the percentage is 0, so
            // the units remain and the amount is 0.
            const double pct = periodo.porcentajeConcepto ? periodo.porcentajeConcepto(r.idConCve) : 0.0;
            importe = valor * e.salarioDiario * (pct / 100.0);
        }
        ConceptoNuevo c;
        c.concepto = r.idConCve;
        c.unidades = unidades;
        c.importe = importe;
        c.puesto = int(e.npuesto);
        const long turno = pr.turno;
        if (e120 && periodo.partirHorasExtra && (c.concepto == 4 || c.concepto == 62)) {
            // Nine hours a week at the first rate; the rest goes to the next concept.
            const bool segunda = fechaRegistrada.isValid() && periodo.inicio.isValid() && fechaRegistrada >= periodo.inicio.addDays(7);
            // The second week starts seven days after periodo.inicio. It is a reference, so the
            // addition at the end of this block updates the chosen week; without a valid date the
            // hours go to the first.
            double& acumulado = segunda ? semana2 : semana1;
            const double antes = c.unidades;
            if (acumulado + c.unidades > 9) {
                // With 7 hours accumulated and 4 new ones, 9 - 7 = 2 stay in concept 4 and 7 + 4 -
                // 9 = 2 go to concept 5. Once the week has reached nine, all the new hours go to
                // the second concept.
                if (acumulado < 9) {
                    ConceptoNuevo primera = c;
                    primera.unidades = 9 - acumulado;
                    primera.fecha = fechaRegistrada;
                    primera.comentario1 = pr.turnoTexto;
                    conceptos.AgregaConcepto(primera);
                    c.unidades = acumulado + c.unidades - 9;
                }
                c.concepto = c.concepto == 4 ? 5 : 63;
            }
            // Adds the hours as they were before the split, because c.unidades may by now hold
            // only the excess: 7 becomes 11, not 9.
            acumulado += antes;
        }
        // Only a concept with units can carry the date and shift as fields; one with just an
        // amount keeps the shift as comment text, even under a rule marked pDia.
        if (r.pDia && unidades > 0) {
            c.fecha = fechaRegistrada;
            c.turno = int(turno);
        } else {
            c.comentario1 = pr.turnoTexto;
        }
        conceptos.AgregaConcepto(c);
    };

    // The employee's values of the rules' lists, in the lists' order; the parts of his payroll
    // number are worked out only when a rule has a list for them.
    static const char* const kMensajes[] = {"-Tipo de periodo del empleado no aplica", "-Tipo de trabajador del empleado no aplica",
                                            "-Tipo de nómina del empleado no aplica", "-Centro de costos del empleado no aplica",
                                            "-Departamento del empleado no aplica", "-Clase laboral del empleado no aplica",
                                            "-Puesto del empleado no aplica", "-Turno de nómina del empleado no aplica",
                                            "-Número de empleado no aplica"};
    // The order must match both pr.listas and kMensajes, which share this index. The first three
    // stay at 0 until a rule needs them.
    double valoresEmpleado[9] = {0, 0, 0, double(e.nccto), double(e.ndep), double(e.ncl), double(e.npuesto), double(e.nturnoNomi),
                                 double(e.ntrab)};
    bool partesNomina = false;
    for (size_t i = 0; i < m_reglas.size(); ++i) {
        const Regla& r = m_reglas[i];
        const Preparada& pr = m_preparadas[i];
        bool aplica = true;
        for (size_t f = 0; f < pr.listas.size(); ++f) {
            if (pr.todos[f]) continue;
            // A payroll number of 1234 gives 1 for the period type, 2 for the worker type and 34
            // for the payroll type. It is split at most once per employee.
            if (f < 3 && !partesNomina) {
                partesNomina = true;
                const QString nnomi = QString::number(e.nnomi);
                valoresEmpleado[0] = valNumero(nnomi.mid(0, 1));
                valoresEmpleado[1] = valNumero(nnomi.mid(1, 1));
                valoresEmpleado[2] = valNumero(nnomi.mid(2, 2));
            }
            // The loop goes on after a failure, so the warnings name every filter the employee
            // does not meet, not just the first.
            if (!pr.listas[f].contiene(valoresEmpleado[f])) {
                aplica = false;
                avisa(r, QString::fromUtf8(kMensajes[f]));
            }
        }
        // One group set in both rows makes the employee a member. Option 2 reverses the answer, so
        // an employee without groups passes it and fails the other options.
        if (r.opcAgrupa != 0) {
            bool miembro = false;
            if (!e.ngrupos.trimmed().isEmpty())
                for (int k = 1; k <= 99 && !miembro; ++k)
                    miembro = reglas_detalle::marcada(r.agrupacion, k - 1) && reglas_detalle::marcada(e.ngrupos, k - 1);
            if (r.opcAgrupa == 2) miembro = !miembro;
            if (!miembro) {
                aplica = false;
                avisa(r, QStringLiteral("-Agrupación del empleado no aplica"));
            }
        }
        // A rule skipped here is not computed, so later formulas read its result as 0.
        if (!aplica) continue;

        if (!pr.porDia) {
            evalua(r, pr, t.pdiatra, t.pdiafestivo);
            continue;
        }
        // Each day that passes both filters is evaluated separately and can add a concept of its
        // own.
        for (const DiaRegla& d : dias) {
            const bool trabajo = d.horasTrabajadas > 0;
            // Edition 120 leaves out days off, incapacities, vacations, permits and sanctions.
            const bool excluido = d.descanso || d.incapacidad || d.vacacion || d.permiso || d.tipoDia == 6 || d.ultimoTipo == 6;
            const bool despues = periodo.al.isValid() && d.fecha > periodo.al;
            bool pasaTurno = pr.turnoAbierto;
            if (!pasaTurno) {
                const ListaOcurrencias& lista = pr.turnos;
                if (!e120) {
                    // Outside edition 120 a day must have hours worked on a listed shift.
                    pasaTurno = lista.contiene(d.turno) && trabajo;
                } else if (lista.contiene(d.turno)) {
                    // In edition 120, days after periodo.al may pass without hours worked,
                    // provided they are active and not excluded.
                    pasaTurno = !excluido && (trabajo || (despues && d.activo));
                } else if (d.turno == 0 && despues) {
                    // A later day with shift 0 is matched by its programmed shift instead.
                    pasaTurno = !excluido && d.activo && lista.contiene(d.turnoProgramado);
                }
                // Must be set before evalua runs, which reads it to date the concept and to choose
                // the overtime week.
                if (pasaTurno) fechaRegistrada = d.fecha;
            }
            bool pasaDia = pr.diaAbierto;
            if (!pasaDia && pr.diasSemana.contiene(RutinasAsistencia::DiaSemana(d.fecha))) {
                // An incomplete day does not count as worked here; in edition 120 it can still
                // pass as an active day that is not excluded.
                pasaDia = (trabajo && !d.incompleto) || (e120 && !excluido && d.activo);
                if (pasaDia && e120) fechaRegistrada = d.fecha;
            }
            if (!pasaTurno || !pasaDia) continue;
            // The day enters the formula as a single unit, either as a worked holiday value or as
            // a worked day, never both.
            evalua(r, pr, d.festivo ? 0 : 1, d.festivo ? 1 : 0);
            // Stops at the first day that passes, so such a rule is evaluated at most once per
            // employee.
            if (r.noDiaxDiaTurno) {
                avisa(r, QStringLiteral("-No cumple con filtro de día semana"));
                break;
            }
        }
    }
}

} // namespace kv::payroll
