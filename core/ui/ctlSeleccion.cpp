/*
 * A report's selection panel: it turns rows of field and value into a WHERE condition with bound
 * values, sort boxes into an ORDER BY, and adds up group totals while the report runs. The host
 * describes fields between BeginConfig() and EndConfig(), which fills the lists; from then on a
 * row's list position leads to its code, and the code's letters decide how its value is edited and
 * read. Totals go through Totales_Incializa(), Totales_Acumula() for each record and
 * Totales_ImprimeGranTotal(), with results sent by the TOTALES signal. m_armando mutes the
 * handlers while the control changes its own boxes.
 */
#include "core/ui/ctlSeleccion.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Ajustes.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/ui/Constructor.h"
#include "core/ui/Fuente.h"

#include <QDate>
#include <QRegularExpression>
#include <QResizeEvent>
#include <algorithm>

// Helpers named apart: core is a unity build.
namespace ctlsel {

// Layout, in twips.
constexpr int kAltoFila = 300;
constexpr int kAnchoCampo = 2400;
// acomodar() uses 250 of gap, 1800 of label, 2300 of box, 30 more and 700 of frame: 5080, which
// leaves 20 twips at the right edge.
constexpr int kAnchoOrden = 5100; // the order column beside the value boxes: gap, label, box, frame
constexpr int kEtiquetaOrden = 1800;
constexpr int kCajaOrden = 2300;
constexpr int kMarcoOrden = 700;

const QStringList& vigencias()
{
    static const QStringList t{QStringLiteral("Todos"), QStringLiteral("Vigentes"), QStringLiteral("Bajas")};
    return t;
}

// Type letters are lower case and mode letters upper case, so a code without a type is told by its
// first letter. "nMNTRAB" is a number, manual, on NTRAB; "ANTRAB" has no type, mode A and the same
// field.
QChar tipoDe(const QString& codigo)
{
    const QChar c = codigo.isEmpty() ? QChar() : codigo.at(0);
    return (c == u's' || c == u'n' || c == u'd' || c == u'v') ? c : QChar();
}

// The code is type letter (optional), mode letter, field.
QString campoDe(const QString& codigo)
{
    return codigo.mid(tipoDe(codigo).isNull() ? 1 : 2);
}

// The size is checked before at(), so an empty code or a lone type letter counts as not manual.
// Manual rows add no condition in swMakeSql_Filtro(); the host can read their value with
// Filtro_Get().
bool manualDe(const QString& codigo)
{
    return codigo.size() > (tipoDe(codigo).isNull() ? 0 : 1) && codigo.at(tipoDe(codigo).isNull() ? 0 : 1) == u'M';
}

// Adds no parentheses: a term holding an OR must bring its own, or the AND would bind to just one
// part of it.
void unir(QString& cond, const QString& termino)
{
    if (!cond.isEmpty()) cond += QStringLiteral(" AND ");
    cond += termino;
}

// An interval text ("A-C,LOPEZ", "1-10,13", "010124-310124") turned into the parenthesised OR of
// bound equalities and ranges on a field; the cleaned text comes back in `limpio`. False when an
// item cannot be read as the kind asks.
bool seleccionLigada(QChar tipo, const QString& campo, const QString& texto, QString& cond, QVariantList& vals,
                     QString& limpio)
{
    if (tipo == u'n') {
        // Numbers are read as every selection box reads them.
        kv::FiltroEmpleados f{QString(), kv::FiltroEmpleados::Derechos{}};
        QString t = texto;
        if (!f.seleccion(campo, t)) return false;
        limpio = t;
        if (const QString c = f.condicion(); !c.isEmpty()) {
            unir(cond, c);
            vals << f.valores();
        }
        return true;
    }
    // Terms and values are gathered apart and handed over at the end, so an item that cannot be
    // read leaves the caller's cond and vals as they were.
    QStringList terminos, limpios;
    QVariantList valores;
    const QStringList items = texto.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto valor = [&](const QString& s, QVariant* v) {
        if (tipo == u's') {
            *v = s;
            return true;
        }
        if (!RutinasAsistencia::EsFecha6(s)) return false;
        *v = RutinasAsistencia::Str2Date6(s);
        return true;
    };
    const auto mostrar = [&](const QVariant& v) {
        return tipo == u'd' ? v.toDate().toString(QStringLiteral("ddMMyy")) : v.toString();
    };
    const auto ligar = [&](const QVariant& v) { return tipo == u'd' ? QVariant(Sql::fechaParam(v.toDate())) : v; };
    for (const QString& crudo : items) {
        // Text loses its outer spaces and keeps the inner ones, which may be part of a name; dates
        // lose all their spaces.
        const QString item = tipo == u's' ? crudo.trimmed() : QString(crudo).remove(QLatin1Char(' '));
        if (item.isEmpty()) continue;
        // a dash after the first character splits a range
        const int guion = int(item.indexOf(QLatin1Char('-'), 1));
        // "A-C" splits into A and C, while "-5" has its dash at position 0, is not split, and is
        // compared whole.
        if (guion > 0) {
            const QString a = item.left(guion).trimmed(), b = item.mid(guion + 1).trimmed();
            QVariant va, vb;
            // A range with nothing after its dash counts as a single value: "LOPEZ-" becomes an
            // equality and comes back cleaned as "LOPEZ".
            if (b.isEmpty()) {
                if (!valor(a, &va)) return false;
                terminos << campo + QStringLiteral(" = ?");
                valores << ligar(va);
                limpios << mostrar(va);
                continue;
            }
            if (!valor(a, &va) || !valor(b, &vb)) return false;
            // "310124-010124" is bound from 1 to 31 January and comes back as "010124-310124";
            // unswapped, BETWEEN would match nothing.
            const bool invertido = tipo == u'd' && va.toDate() > vb.toDate(); // text ranges stay as typed
            if (invertido) std::swap(va, vb);
            terminos << campo + QStringLiteral(" BETWEEN ? AND ?");
            valores << ligar(va) << ligar(vb);
            limpios << mostrar(va) + QLatin1Char('-') + mostrar(vb);
        } else {
            QVariant v;
            if (!valor(item, &v)) return false;
            terminos << campo + QStringLiteral(" = ?");
            valores << ligar(v);
            limpios << mostrar(v);
        }
    }
    limpio = limpios.join(QLatin1Char(','));
    // A text of nothing but commas and spaces is accepted: it adds no condition and its cleaned
    // text is empty.
    if (terminos.isEmpty()) return true;
    // "A-C,LOPEZ" on NOMBRE gives (NOMBRE BETWEEN ? AND ? OR NOMBRE = ?) with the values A, C,
    // LOPEZ, in the order of the question marks. The parentheses keep the OR apart from the
    // conditions joined by AND.
    unir(cond, QLatin1Char('(') + terminos.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    vals << valores;
    return true;
}

QString ejemplo(QChar tipo)
{
    if (tipo == u'n') return QStringLiteral("Ejemplo: 1-10, 13, 15");
    if (tipo == u'd') return QStringLiteral("Ejemplo: 010103-310103");
    return QStringLiteral("Ejemplo: GARCIA, LOPEZ-MARTINEZ");
}

} // namespace ctlsel

// Creates the controls with provisional places, configures the lists without definitions so that
// the boxes have their fixed entries, and leaves the final placing to acomodar(). The lists must
// exist before EndConfig() runs, since it writes to every row and sort box.
ctlSeleccion::ctlSeleccion(QWidget* parent) : QWidget(parent), m_derechos(kv::FiltroEmpleados::Derechos())
{
    m_visible.fill(true);
    // terminar() is not called on this builder, so captions are not measured and acomodar() rules
    // the sizes; the text boxes are still loaded when the builder is destroyed at the end of this
    // constructor.
    ui::Constructor c(this);
    for (int i = 1; i <= kFilas; ++i) {
        m_filtro[i] = c.texto(this, {QStringLiteral("Filtro_%1").arg(i), nText::ComboList, {}, 0, 0,
                                     (i - 1) * ctlsel::kAltoFila, ctlsel::kAnchoCampo});
        m_filtro[i]->setHelpStatus(QStringLiteral("Seleccione el campo a filtrar"));
        m_valor[i] = c.texto(this, {QStringLiteral("nText1_%1").arg(i), nText::Alfabetico, {}, 0, ctlsel::kAnchoCampo + 50,
                                    (i - 1) * ctlsel::kAltoFila, 2000});
        connect(m_filtro[i], &nText::Click, this, [this, i] {
            if (!m_armando) filtroCambiado(i);
        });
        // Replaces a readable text with its cleaned form; the condition and values built on the
        // way are dropped. A text that cannot be read stays as typed here, and swMakeSql_Filtro()
        // reports it when the query is built.
        connect(m_valor[i], &nText::Validar, this, [this, i](QVariant& v, bool&) {
            if (m_armando) return;
            const QChar t = ctlsel::tipoDe(codigoFila(i));
            if (t == u'v') return;
            if (t.isNull()) {
                if (!codigoFila(i).isEmpty())
                    kv::MsgBox(codigoFila(i) + QStringLiteral(". No se encontró parametrización."), kv::vbExclamation);
                return;
            }
            QString cond, limpio;
            QVariantList vals;
            if (ctlsel::seleccionLigada(t, ctlsel::campoDe(codigoFila(i)), v.toString(), cond, vals, limpio)) v = limpio;
        });
    }
    // Box 0 chooses detail or totals, boxes 1 to 3 are the sort levels and box 4 is the page
    // break. The same numbers index m_orden, m_etiquetaOrden and posicion().
    static const char* const captions[5] = {"Desglose", "Ordenar por", "Luego por", "Luego por", "Salto de hoja por:"};
    static const char* const ayudas[5] = {"Seleccione el desglose a imprimir", "Ordenar por:", "Luego ordenar por:",
                                          "Luego ordenar por:",
                                          "Si es departamental dar un salto de hoja cada cambio de:"};
    for (int b = 0; b < 5; ++b) {
        m_etiquetaOrden[b] = c.etiqueta(this, {QStringLiteral("lblOrden_%1").arg(b), QString::fromUtf8(captions[b]), 0,
                                               b * ctlsel::kAltoFila + 30, ctlsel::kEtiquetaOrden});
        m_orden[b] = c.texto(this, {QStringLiteral("Orden_%1").arg(b), nText::ComboList, {}, 0, 0, b * ctlsel::kAltoFila, ctlsel::kCajaOrden});
        m_orden[b]->setHelpStatus(QString::fromUtf8(ayudas[b]));
        connect(m_orden[b], &nText::Click, this, [this, b] {
            if (m_armando) return;
            // The page-break box depends on the first sort level alone, so the other boxes need
            // just the frames refreshed.
            if (b == 1) aplicarHabilitado();
            marcosOrden();
        });
    }
    for (int k = 1; k <= 3; ++k) {
        m_fOrden[k] = c.marco(this, {QStringLiteral("FOrden_%1").arg(k), {}, 0, k * ctlsel::kAltoFila, ctlsel::kMarcoOrden, 285});
        // Level k owns two check boxes, k for ascending and k + 3 for descending: level 2 has 2
        // and 5.
        for (int j : {k, k + 3}) {
            const bool asc = j <= 3;
            m_orden2[j] = c.casilla(m_fOrden[k], {QStringLiteral("Orden2_%1").arg(j), {}, asc ? 30 : 370, 20, 300, 240});
            m_orden2[j]->setToolTip(asc ? QStringLiteral("Orden de menor a mayor") : QStringLiteral("Orden de mayor a menor"));
            // The handler sets the pair by which box was clicked, not by its new state, so
            // clicking the checked box again leaves it checked and one direction is always chosen.
            connect(m_orden2[j], &nCheck::Click, this, [this, k, asc] { setAscendente(k, asc); });
        }
        setAscendente(k, true);
    }
    m_boton[0] = c.boton(this, {QStringLiteral("nButton_0"), QStringLiteral("Estándar"), 0, 0, 1100});
    m_boton[0]->setToolTip(QStringLiteral("Sugerir ordenamiento estándar"));
    m_boton[1] = c.boton(this, {QStringLiteral("nButton_1"), QStringLiteral("Limpiar"), 0, 0, 1100});
    m_boton[1]->setToolTip(QStringLiteral("Limpiar todos los filtros"));
    connect(m_boton[0], &nButton::Click, this, &ctlSeleccion::SugerirOrden);
    connect(m_boton[1], &nButton::Click, this, &ctlSeleccion::LimpiarFiltros);
    EndConfig();
    // 10700 by 3150 twips, or 713 by 210 pixels when 15 twips make a pixel.
    resize(ui::px(ctlsel::kAnchoCampo + 3000 + ctlsel::kAnchoOrden + 200), ui::px(ctlsel::kAltoFila * 8 + 750));
    acomodar(); // a hidden widget gets its resize event only when shown
}

ctlSeleccion::~ctlSeleccion() = default;

// The list entry "Departamental" is added by EndConfig(), so this must be set before that call for
// the entry to appear.
void ctlSeleccion::setReporte_OrdenDepartamental(bool v)
{
    m_ordenDepartamental = v;
    // Setting it also switches the totals engine, whatever the sort boxes hold: a host that set
    // it after the control configured its lists still gets its group totals.
    m_porNivel = v;
}

// From here on swMakeSql_Filtro() applies these rights in place of the session's, which it
// otherwise asks for at each call.
void ctlSeleccion::setDerechos(const kv::FiltroEmpleados::Derechos& d)
{
    m_derechos = d;
    m_derechosPropios = true;
}

// This and the accessors below return null for an index out of range. Rows count from 1, sort
// boxes from 0 to 4, direction boxes from 1 to 6 and buttons from 0.
nText* ctlSeleccion::Filtro(int i) const
{
    return i >= 1 && i <= kFilas ? m_filtro[i] : nullptr;
}

nText* ctlSeleccion::nText1(int i) const
{
    return i >= 1 && i <= kFilas ? m_valor[i] : nullptr;
}

nText* ctlSeleccion::Orden(int i) const
{
    return i >= 0 && i <= 4 ? m_orden[i] : nullptr;
}

nCheck* ctlSeleccion::Orden2(int i) const
{
    return i >= 1 && i <= 6 ? m_orden2[i] : nullptr;
}

nButton* ctlSeleccion::boton(int i) const
{
    return i >= 0 && i <= 1 ? m_boton[i] : nullptr;
}

bool ctlSeleccion::filaVisible(int i) const
{
    return i >= 1 && i <= kFilas && m_visible[i];
}

// List positions count from 1 and 0 means nothing chosen, so position p is m_filtros[p - 1]. This
// holds while the lists carry the definitions in the same order: after m_filtros changes,
// EndConfig() must refill them.
QString ctlSeleccion::codigoFila(int i) const
{
    if (i < 1 || i > kFilas) return {};
    const int p = m_filtro[i]->ListIndex();
    return p >= 1 && p <= m_filtros.size() ? m_filtros[p - 1].codigo : QString();
}

// ---------------------------------------------------------------------------------------------
// configuration

void ctlSeleccion::BeginConfig()
{
    // The sort definitions stay; SetOrdenClear() is what empties them.
    m_filtros.clear();
}

// Packs type, mode and field into one code: Numero with "ntrab", not manual, gives "nANTRAB". A
// type outside the four adds no letter, and such a row is later reported as lacking its
// parameters. The field is upper-cased, which the comparison with "ANOMI" in swMakeSql_Filtro()
// relies on.
void ctlSeleccion::SetFiltros(int p_TipoValor, const QString& p_sDescripcion, const QString& p_sField, bool p_Manual)
{
    QString codigo;
    switch (p_TipoValor) {
    case Texto: codigo = QStringLiteral("s"); break;
    case Numero: codigo = QStringLiteral("n"); break;
    case Fecha: codigo = QStringLiteral("d"); break;
    case Vigencia: codigo = QStringLiteral("v"); break;
    default: break;
    }
    codigo += p_Manual ? QLatin1Char('M') : QLatin1Char('A');
    codigo += p_sField.toUpper();
    m_filtros.append({p_sDescripcion, codigo});
}

void ctlSeleccion::SetOrdenClear()
{
    m_ordenes.clear();
}

void ctlSeleccion::SetOrden(const QString& p_sDescripcion, const QString& p_sField, int)
{
    m_ordenes.append({p_sDescripcion, p_sField});
}

// Refills the lists from the definitions and returns every choice to its start, so saved choices
// must be read after it.
void ctlSeleccion::EndConfig()
{
    m_armando = true;
    for (int i = 1; i <= kFilas; ++i) {
        m_filtro[i]->Clear();
        for (const Definicion& d : m_filtros) m_filtro[i]->AddItem(d.descripcion, QVariant(), d.codigo);
        // Row i starts on definition i; with three definitions, row 4 and those below start
        // without a field.
        m_filtro[i]->setListIndex(i <= m_filtros.size() ? i : 0);
        prepararValor(i, QString());
    }
    for (nText* o : m_orden) o->Clear();
    // "Ninguno" must come first in boxes 2 and 3: position 1 is taken as "no sort" there by
    // swMakeSql_Orden() and marcosOrden().
    m_orden[2]->AddItem(QStringLiteral("Ninguno"), QVariant(), QStringLiteral("NINGUNO"));
    m_orden[3]->AddItem(QStringLiteral("Ninguno"), QVariant(), QStringLiteral("NINGUNO"));
    m_orden[0]->AddItem(QStringLiteral("Detalle"), QVariant(), QStringLiteral("DETALLE"));
    m_orden[0]->AddItem(QStringLiteral("Totales"), QVariant(), QStringLiteral("TOTALES"));
    m_orden[4]->AddItem(QStringLiteral("Nómina"), QVariant(), 1);
    m_orden[4]->AddItem(QStringLiteral("Centro de costos"), QVariant(), 2);
    m_orden[4]->AddItem(QStringLiteral("Departamento"), QVariant(), 3);
    // Added before the host's sort fields so that it sits at position 1, the place the code tests
    // to recognise it.
    if (m_ordenDepartamental) m_orden[1]->AddItem(QStringLiteral("Departamental"), QVariant(), QStringLiteral("DEPARTAMENTAL"));
    for (const Orden_& o : m_ordenes)
        for (int b = 1; b <= 3; ++b) m_orden[b]->AddItem(o.descripcion, QVariant(), o.campo);
    for (int b = 0; b <= 4; ++b) m_orden[b]->setListIndex(m_orden[b]->ListCount() > 0 ? 1 : 0);
    m_armando = false;
    // The handlers were muted while the boxes changed, so what depends on them is brought up to
    // date here.
    aplicarHabilitado();
    marcosOrden();
}

// A row's value box for its kind: a status list, or a plain text box.
void ctlSeleccion::prepararValor(int fila, const QString& valor)
{
    nText* t = m_valor[fila];
    const QChar tipo = ctlsel::tipoDe(codigoFila(fila));
    // The previous state is put back at the end, because callers such as EndConfig() are
    // themselves in the middle of a muted change.
    const bool armando = m_armando;
    m_armando = true;
    if (tipo == u'v') {
        t->setEdit(nText::ComboList);
        t->Clear();
        for (int k = 0; k < 3; ++k) t->AddItem(ctlsel::vigencias()[k], QVariant(), k + 1);
        // A status is kept as its list position. A text that is not 1 to 3, the empty one
        // included, falls back to DefaultVigente, and to 1 when that is out of range too.
        int p = valor.trimmed().toInt();
        if (p < 1 || p > 3) p = DefaultVigente;
        if (p < 1 || p > 3) p = 1;
        t->setListIndex(p);
        t->setHelpStatus(QStringLiteral("Seleccione el filtro "));
    } else {
        // The kind is switched just when the row had a status list, whose entries are cleared
        // first.
        if (t->Edit() != nText::Alfabetico) {
            t->Clear();
            t->setEdit(nText::Alfabetico);
        }
        t->setText(valor);
        t->setHelpStatus(QStringLiteral("Seleccione el filtro ") + ctlsel::ejemplo(tipo));
    }
    m_armando = armando;
}

QString ctlSeleccion::valorFila(int i) const
{
    nText* t = m_valor[i];
    if (ctlsel::tipoDe(codigoFila(i)) == u'v') return QString::number(std::max(1, t->ListIndex()));
    return t->storedText().toString();
}

// A code not among the definitions leaves the row without a field. The value box is untouched, so
// callers follow with prepararValor(), which picks the kind of box from the new code.
void ctlSeleccion::elegirCodigo(int fila, const QString& codigo)
{
    int p = 0;
    for (int k = 0; k < m_filtros.size(); ++k)
        if (m_filtros[k].codigo == codigo) {
            p = k + 1;
            break;
        }
    const bool armando = m_armando;
    m_armando = true;
    m_filtro[fila]->setListIndex(p);
    m_armando = armando;
}

// Restores the rule that no field appears in two rows after the user picks one. The lower of two
// equal rows is the one removed, even when it is the row just changed: choosing in row 3 the field
// of row 1 removes row 3.
void ctlSeleccion::filtroCambiado(int fila)
{
    m_armando = true;
    prepararValor(fila, QString());
    // a field chosen twice: the later row goes, the rows below move up
    QStringList vistos;
    for (int i = 1; i <= kFilas; ++i) {
        const QString c = codigoFila(i);
        if (c.isEmpty()) continue;
        if (!vistos.contains(c)) {
            vistos << c;
            continue;
        }
        // With fields A, B, A, C the third row is the repeat: C moves up to row 3 with its value.
        // The value is read by the kind of row j + 1, before that row is changed in the next turn.
        for (int j = i; j < kFilas; ++j) {
            const QString v = valorFila(j + 1);
            elegirCodigo(j, codigoFila(j + 1));
            prepararValor(j, v);
        }
        // The last row has nothing below to copy from, and left alone it would repeat the field
        // just moved up.
        elegirCodigo(kFilas, QString());
        prepararValor(kFilas, QString());
        // The row that moved into place i may itself be a repeat, so i is looked at again. Each
        // removal leaves one field fewer, so this ends.
        --i;
    }
    // visible rows left without a field take the first definitions not shown
    for (int i = 1; i <= kFilas; ++i) {
        if (!m_visible[i] || !codigoFila(i).isEmpty()) continue;
        // Hidden rows count as used too, so a field they hold is not offered a second time. When
        // all definitions are taken the row stays without a field.
        QStringList usados;
        for (int j = 1; j <= kFilas; ++j)
            if (!codigoFila(j).isEmpty()) usados << codigoFila(j);
        for (const Definicion& d : m_filtros)
            if (!usados.contains(d.codigo)) {
                elegirCodigo(i, d.codigo);
                prepararValor(i, QString());
                break;
            }
    }
    m_armando = false;
}

// ---------------------------------------------------------------------------------------------
// choices

QString ctlSeleccion::Filtro_Get(const QString& p_sField) const
{
    // Hidden rows are passed over, and the check for an empty code keeps an empty field name from
    // matching a row without a field. A status comes back as "1", "2" or "3".
    for (int i = 1; i <= kFilas; ++i)
        if (m_visible[i] && ctlsel::campoDe(codigoFila(i)).compare(p_sField, Qt::CaseInsensitive) == 0 && !codigoFila(i).isEmpty())
            return valorFila(i);
    return {};
}

// The value is shown according to the field the row has now, so the field must be chosen first. It
// is not read here; that happens when the query is built.
void ctlSeleccion::Filtro_Set(int p_iIndexParam, const QString& p_sValor)
{
    if (p_iIndexParam < 1 || p_iIndexParam > kFilas) return;
    prepararValor(p_iIndexParam, p_sValor);
}

// Adds the conditions of the visible rows and then those of the user's rights. On false, after a
// message, neither the SQL nor the value list has been touched, though rows already read may show
// their cleaned text. The values are appended in placeholder order, so those for earlier
// placeholders must already be in p_valores.
bool ctlSeleccion::swMakeSql_Filtro(QString& p_sSQL, QVariantList& p_valores)
{
    QString cond, ajustes;
    QVariantList vals;
    for (int i = 1; i <= kFilas; ++i) {
        if (!m_visible[i]) continue;
        const QString codigo = codigoFila(i);
        const QChar tipo = ctlsel::tipoDe(codigo);
        QString valor = valorFila(i);
        if (!codigo.isEmpty() && !valor.trimmed().isEmpty() && !ctlsel::manualDe(codigo)) {
            const QString campo = ctlsel::campoDe(codigo);
            if (tipo == u'v') {
                const int p = valor.toInt();
                if (p == 2 || p == 3) {
                    if (!cond.isEmpty()) cond += QStringLiteral(" AND ");
                    cond += QStringLiteral(" (") + campo + QLatin1Char('=') + Sql::SqlTrue(p == 2) + QStringLiteral(") ");
                }
            } else if (tipo.isNull()) {
                kv::MsgBox(codigo + QStringLiteral(". No se encontró parametrización."), kv::vbExclamation);
            } else {
                QString limpio;
                if (!ctlsel::seleccionLigada(tipo, campo, valor, cond, vals, limpio)) {
                    kv::MsgBox(QStringLiteral("No se pudo leer el filtro \"") + m_filtro[i]->CurrentText() + QStringLiteral("\": ") +
                                   valor + QLatin1Char('\n') + ctlsel::ejemplo(tipo),
                               kv::vbExclamation);
                    return false;
                }
                valor = limpio;
                prepararValor(i, valor);
            }
        }
        // Rows skipped by the filter, manual ones included, still go into the saved text:
        // Opciones_Read() matches entries to rows by place, so each visible row must leave one.
        ajustes += codigo + QLatin1Char('=') + valor + QLatin1Char('|');
    }
    // the user's rights, whatever the rows say
    const kv::FiltroEmpleados::Derechos derechos = m_derechosPropios ? m_derechos : kv::FiltroEmpleados::Derechos::sesion();
    kv::FiltroEmpleados derechosFiltro(m_alias, derechos);
    if (const QString c = derechosFiltro.condicion(); !c.isEmpty()) {
        ctlsel::unir(cond, c);
        // Appended right after its condition, to keep the values in step with the question marks.
        vals << derechosFiltro.valores();
    }
    // a payroll column of another table the rows name (the employee's own is in the rights)
    if (!derechos.nominas.trimmed().isEmpty())
        for (const Definicion& d : m_filtros)
            if (ctlsel::campoDe(d.codigo) == QStringLiteral("ANOMI")) {
                // A payroll list that cannot be read adds a condition that is never true, so the
                // query returns nothing instead of going out without this limit.
                QString limpio;
                if (!ctlsel::seleccionLigada(u'n', QStringLiteral("ANOMI"), derechos.nominas, cond, vals, limpio))
                    ctlsel::unir(cond, QStringLiteral("(1 = 0)"));
            }
    if (!m_nombre.isEmpty()) kv::SaveSetting(m_nombre, QStringLiteral("Selección"), ajustes);
    if (!cond.isEmpty()) {
        // An existing where is recognised in any letter case, but needs a space on both sides.
        p_sSQL += p_sSQL.toLower().contains(QStringLiteral(" where ")) ? QStringLiteral(" AND ") : QStringLiteral(" where ");
        p_sSQL += cond;
        p_valores << vals;
    }
    return true;
}

// Joins the chosen keys in level order and closes with NTRAB when no employee key is among them.
// NDEP descending, then NOMBRE, gives " ORDER BY NDEP DESC,NOMBRE, NTRAB". With the departmental
// entry the first level stands for three columns, and DESC is repeated on each because it applies
// to one column at a time.
void ctlSeleccion::swMakeSql_Orden(QString& p_sSQL)
{
    const auto campo = [this](int b) {
        const int p = posicion(b);
        return p >= 1 ? m_orden[b]->ItemData(p).toString() : QString();
    };
    QString claves;
    if (posicion(1) == 1 && m_ordenDepartamental) {
        claves = ascendente(1) ? QStringLiteral(" NNOMI, NCCTO, NDEP") : QStringLiteral(" NNOMI DESC, NCCTO DESC, NDEP DESC");
    } else {
        claves = campo(1);
        if (!claves.isEmpty() && !ascendente(1)) claves += QStringLiteral(" DESC");
    }
    for (int b = 2; b <= 3; ++b) {
        // Position 1 is "Ninguno" in these boxes and 0 is nothing chosen.
        if (posicion(b) <= 1) continue;
        const QString f = campo(b);
        if ((QLatin1Char(',') + claves).contains(QLatin1Char(',') + f)) continue;
        claves += QLatin1Char(',') + f;
        if (!ascendente(b)) claves += QStringLiteral(" DESC");
    }
    if (!claves.contains(QStringLiteral("ATRAB")) && !claves.contains(QStringLiteral("NTRAB")))
        claves += claves.trimmed().isEmpty() ? QStringLiteral(" NTRAB") : QStringLiteral(", NTRAB");
    if (!m_nombre.isEmpty()) kv::SaveSetting(m_nombre, QStringLiteral("Orden"), Orden_Save());
    // An order already in the SQL is recognised in upper case with a space on both sides; the new
    // keys then follow it as lesser ones.
    p_sSQL += p_sSQL.contains(QStringLiteral(" ORDER BY ")) ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ");
    p_sSQL += claves;
}

bool ctlSeleccion::swOrdenDepartamental() const
{
    return posicion(1) == 1;
}

void ctlSeleccion::swOrdenIndex(int p_iCombo, int& p_iOrden, QString& p_sText) const
{
    // Outside the three sort levels both results keep what the caller put in them.
    if (p_iCombo < 1 || p_iCombo > 3) return;
    p_iOrden = posicion(p_iCombo);
    p_sText = m_orden[p_iCombo]->List(p_iOrden);
}

int ctlSeleccion::swSaltoPaginaPor() const
{
    // isHidden() tells whether the box was hidden on purpose, whereas isVisible() would also be
    // false while the window is not shown yet. 0 means no page break; otherwise 1 is Nómina, 2
    // Centro de costos and 3 Departamento.
    if (m_orden[4]->isHidden() || !m_orden[4]->isEnabled()) return 0;
    return posicion(4);
}

bool ctlSeleccion::SWDESGLOSE() const
{
    return posicion(0) == 2;
}

int ctlSeleccion::posicion(int box) const
{
    return m_orden[box]->ListIndex();
}

// Moves a sort box without running its Click handler, so callers must refresh with
// aplicarHabilitado() and marcosOrden() once they are done.
void ctlSeleccion::setPosicion(int box, int pos)
{
    const bool armando = m_armando;
    m_armando = true;
    m_orden[box]->setListIndex(pos);
    m_armando = armando;
}

bool ctlSeleccion::ascendente(int nivel) const
{
    return m_orden2[nivel]->Value();
}

// Writes both boxes of the level so that they stay opposite; ascendente() reads just the first.
void ctlSeleccion::setAscendente(int nivel, bool asc)
{
    m_orden2[nivel]->setValue(asc);
    m_orden2[nivel + 3]->setValue(!asc);
}

void ctlSeleccion::aplicarHabilitado()
{
    m_orden[4]->setVisible(m_ordenDepartamental);
    m_etiquetaOrden[4]->setVisible(m_ordenDepartamental);
    m_orden[4]->setEnabled(m_ordenDepartamental && posicion(1) == 1);
}

void ctlSeleccion::marcosOrden()
{
    // Frame 1 is left out because the first level has no "Ninguno" entry and its direction always
    // counts.
    for (int k = 2; k <= 3; ++k) m_fOrden[k]->setEnabled(posicion(k) > 1);
}

// ---------------------------------------------------------------------------------------------
// saved choices

QString ctlSeleccion::Opciones_Save()
{
    // One "code=value|" for each visible row, as in "nANTRAB=1-10|vAACTIVO=2|"; a row without a
    // field leaves "=|". Unlike swMakeSql_Filtro(), a value that cannot be read is saved as typed,
    // with no message.
    QString texto;
    for (int i = 1; i <= kFilas; ++i) {
        if (!m_visible[i]) continue;
        const QString codigo = codigoFila(i);
        QString valor = valorFila(i);
        const QChar tipo = ctlsel::tipoDe(codigo);
        if (!tipo.isNull() && tipo != u'v' && !ctlsel::manualDe(codigo) && !valor.trimmed().isEmpty()) {
            QString cond, limpio;
            QVariantList vals;
            if (ctlsel::seleccionLigada(tipo, ctlsel::campoDe(codigo), valor, cond, vals, limpio)) {
                valor = limpio;
                prepararValor(i, valor);
            }
        }
        texto += codigo + QLatin1Char('=') + valor + QLatin1Char('|');
    }
    return texto;
}

// Entries go to rows by place: the first to row 1, and so on. An empty text changes nothing, and
// rows beyond the last entry keep what they had. Rows hide from the bottom up, so the entries
// saved for the visible rows have no gaps.
void ctlSeleccion::Opciones_Read(const QString& p_sFiltros)
{
    const QStringList entradas = p_sFiltros.split(QLatin1Char('|'));
    for (int k = 0; k < entradas.size() && k < kFilas; ++k) {
        const QString& e = entradas[k];
        if (e.isEmpty() && k == entradas.size() - 1) break; // the text ends with "|"
        // Splits at the first "=", so a later one stays in the value.
        const int igual = int(e.indexOf(QLatin1Char('=')));
        const QString codigo = igual < 0 ? e : e.left(igual);
        const QString valor = igual < 0 ? QString() : e.mid(igual + 1);
        elegirCodigo(k + 1, codigo);
        // A manual row gets its field back but not its value, as does a hidden row; a code no
        // longer defined leaves the row empty.
        if (m_visible[k + 1] && !codigoFila(k + 1).isEmpty() && !ctlsel::manualDe(codigo))
            prepararValor(k + 1, valor);
        else
            prepararValor(k + 1, QString());
    }
}

// Five box positions and then three directions, -1 for ascending and 0 for descending.
// "1|2|1|1|1|0|-1|-1" sorts by the second entry of the first level, descending. Positions are
// saved, not fields, so the text fits lists filled in the same order.
QString ctlSeleccion::Orden_Save() const
{
    QStringList p;
    for (int b = 0; b <= 4; ++b) p << QString::number(posicion(b));
    for (int k = 1; k <= 3; ++k) p << (ascendente(k) ? QStringLiteral("-1") : QStringLiteral("0"));
    return p.join(QLatin1Char('|'));
}

void ctlSeleccion::Orden_Read(const QString& p_sOrden)
{
    if (p_sOrden.isEmpty()) return;
    const QStringList p = p_sOrden.split(QLatin1Char('|'));
    // A shorter text sets what it holds and leaves the other boxes alone; the directions start at
    // p[5].
    for (int b = 0; b <= 4 && b < p.size(); ++b) setPosicion(b, p[b].trimmed().toInt());
    for (int k = 1; k <= 3 && 4 + k < p.size(); ++k) setAscendente(k, p[4 + k].trimmed().toInt() != 0);
    aplicarHabilitado();
    marcosOrden();
}

// Returns rows, values, sort boxes and directions to the state EndConfig() leaves, without
// refilling the lists. Typed filter values are lost too.
void ctlSeleccion::SugerirOrden()
{
    m_armando = true;
    for (int i = 1; i <= kFilas; ++i) {
        elegirCodigo(i, i <= m_filtros.size() ? m_filtros[i - 1].codigo : QString());
        prepararValor(i, QString());
    }
    for (int k = 1; k <= 3; ++k) setAscendente(k, true);
    for (int b = 0; b <= 4; ++b) setPosicion(b, m_orden[b]->ListCount() > 0 ? 1 : 0);
    m_armando = false;
    aplicarHabilitado();
    marcosOrden();
}

void ctlSeleccion::LimpiarFiltros()
{
    // The fields stay chosen; a status row goes back to its default, not to an empty value. Hidden
    // rows are cleared as well.
    for (int i = 1; i <= kFilas; ++i) prepararValor(i, QString());
}

// ---------------------------------------------------------------------------------------------
// group totals

void ctlSeleccion::Totales_Incializa()
{
    // Must run after the sort is chosen and before the first record: it empties the sums and the
    // last key, and takes from the first sort box whether totals go by group.
    m_mat = Matriz{};
    m_clave.clear();
    m_porNivel = posicion(1) == 1;
}

// Records must arrive sorted by their key, since any change of key closes groups. They are closed
// before the new record is added, so that it counts in its own group, and with m_clave still
// holding the old key for the signal. Column 6 receives the records; figures beyond kValores are
// ignored.
void ctlSeleccion::Totales_Acumula(const QString& p_sNivel, const QList<double>& p_aDatos)
{
    if (m_porNivel && p_sNivel != m_clave) {
        if (!m_clave.isEmpty()) cerrarGrupos(p_sNivel);
        m_clave = p_sNivel;
    }
    for (int i = 0; i < p_aDatos.size() && i < kValores; ++i) m_mat[i][6] += p_aDatos[i];
}

void ctlSeleccion::Totales_ImprimeGranTotal()
{
    // without levels no parent column ever holds a value, so only the grand total is raised
    cerrarGrupos(QString());
}

// Closes the groups that end when the key changes to clave; an empty clave closes them all. The
// first word that differs sets the outermost level to close: from "1 2 3" to "1 2 4" it is 3. If
// the first five words agree, just level 6 is closed.
void ctlSeleccion::cerrarGrupos(const QString& clave)
{
    int limite = 0;
    if (!clave.isEmpty()) {
        const QStringList a = m_clave.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList b = clave.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        limite = 6;
        for (int w = 1; w <= 5; ++w) {
            const QString x = w <= a.size() ? a[w - 1].trimmed() : QString();
            const QString y = w <= b.size() ? b[w - 1].trimmed() : QString();
            if (x != y) {
                limite = w;
                break;
            }
        }
    }
    for (int l = 6; l >= limite; --l) {
        // Level 0 has no parent to add to, so it must leave before p becomes -1.
        if (l == 0) {
            emit TOTALES(m_clave, 0, m_mat);
            return;
        }
        const int p = l - 1;
        // An empty parent means this is its first group, whose total would repeat the parent's, so
        // it is passed up unannounced unless it is the level being closed. After "1 2 3" and "1 2
        // 4", a change to "1 3 1" announces level 3, because column 2 already holds the first
        // group, and then level 2.
        bool padreConDatos = false;
        for (int i = 0; i < kValores; ++i)
            if (m_mat[i][p] != 0) padreConDatos = true;
        if (padreConDatos || l == limite) emit TOTALES(m_clave, l, m_mat);
        for (int i = 0; i < kValores; ++i) {
            // Done after the signal, which needs column l still full. Clearing it starts the
            // level's next group from zero.
            m_mat[i][p] += m_mat[i][l];
            m_mat[i][l] = 0;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// layout

void ctlSeleccion::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    acomodar();
}

// Splits the width between the value boxes and the sort column and decides which rows are shown.
// At 15 twips to a pixel a height of 210 has room for rows 1 to 8: row 9 would end at 179, past
// the buttons at 177.
void ctlSeleccion::acomodar()
{
    const int ancho = width(), alto = height();
    const int yBoton = alto - ui::px(500);
    const int campo = ui::px(ctlsel::kAnchoCampo);
    const int xValor = campo + ui::px(50);
    // A narrow control gives its order labels less room before its value boxes go under their
    // least width; a wide one lays out as always.
    const int sinEtiqueta = ui::px(ctlsel::kAnchoOrden - ctlsel::kEtiquetaOrden);
    // The label takes what is left once the value box has its least width, within 1100 to 1800
    // twips. At 540 pixels wide that is 540 - 163 - 80 - 220 = 77 pixels, and the value box gets
    // exactly its 80. Narrower still, both stop at their least and the sort column runs past the
    // right edge.
    const int etiqueta = std::clamp(ancho - xValor - ui::px(1200) - sinEtiqueta, ui::px(1100), ui::px(ctlsel::kEtiquetaOrden));
    const int valor = std::max(ui::px(1200), ancho - xValor - sinEtiqueta - etiqueta);
    const int finValor = xValor + valor;
    for (int i = 1; i <= kFilas; ++i) {
        const int y = ui::px((i - 1) * ctlsel::kAltoFila);
        m_filtro[i]->setGeometry(0, y, campo, ui::px(285));
        m_valor[i]->setGeometry(xValor, y, valor, ui::px(285));
        // rows near the bottom are hidden, and none reaches the buttons
        m_visible[i] = y + ui::px(750) <= alto && y + ui::px(285) < yBoton;
        // m_visible does more than hide boxes: filtering, saving and Filtro_Get() skip hidden
        // rows, so a lower control also applies fewer filters.
        m_filtro[i]->setVisible(m_visible[i]);
        m_valor[i]->setVisible(m_visible[i]);
    }
    const int xOrden = finValor + ui::px(250);
    for (int b = 0; b <= 4; ++b) {
        const int y = ui::px(b * ctlsel::kAltoFila);
        m_etiquetaOrden[b]->setGeometry(xOrden, y + ui::px(30), etiqueta, ui::px(255));
        m_orden[b]->setGeometry(xOrden + etiqueta, y, ui::px(ctlsel::kCajaOrden), ui::px(285));
        if (b >= 1 && b <= 3)
            m_fOrden[b]->setGeometry(xOrden + etiqueta + ui::px(ctlsel::kCajaOrden + 30), y, ui::px(ctlsel::kMarcoOrden), ui::px(285));
    }
    // Both buttons are placed back from the right end of the value boxes, 100 twips apart, so they
    // follow the width.
    m_boton[1]->setGeometry(finValor - ui::px(1100), yBoton, ui::px(1100), ui::px(330));
    m_boton[0]->setGeometry(finValor - ui::px(1100 + 100 + 1100), yBoton, ui::px(1100), ui::px(330));
}
