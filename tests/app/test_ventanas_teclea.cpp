// Every registered window, opened on the demo company, typed into as a clerk types: each box the
// window offers (every edit kind) takes a valid value by keys and is left by Tab or Enter, and the
// window's reading of it (its Text) is what was typed, in the form the box keeps it. No box and
// no grid shows day zero for an empty date. Each capture grid's row is typed, in its cells or in
// the window's own row boxes, and saved by the window with its last cell or box still open: the
// row is shown, and the company's tables hold what was typed. Under a record bar the row is typed
// open again for each way the bar leaves the record (its buttons and question, a key typed into
// the key box): it is stored with its own record or nowhere. The windows swept are printed.
#include "app/Arranque.h"
#include "app/Capturas.h"
#include "DemoEnMotor.h"
#include "DemoPrueba.h"
#include "app/MDIMain.h"
#include "common/Foto.h"
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nCuenta.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "controls/NewModule.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/ModoInicio.h"
#include "core/Registro.h"
#include "core/Schema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <iostream>

namespace teclea {

// Boxes left out of the sweep, each for its reason: the window (its id as reported, or its object
// name; "*" for any), the box's object name and the reason.
struct Excluida {
    const char* ventana;
    const char* caja;
    const char* motivo;
};
const Excluida kExcluidas[] = {
    {"VA_EMPLEADOS-1", "nTabStrip5/fraEmpleados/Frame7/nTabStrip4/fraSaldos/Frame8/nGrid7",
     "the overtime list lets the clerk type, but what is typed there is neither used nor saved, as the window is meant to"},
};

QString clase(int edit)
{
    switch (edit) {
    case nText::Alfabetico: return QStringLiteral("texto");
    case nText::numeros: return QStringLiteral("número");
    case nText::fecha: return QStringLiteral("fecha");
    case nText::hora: return QStringLiteral("hora");
    case nText::RFC: return QStringLiteral("RFC");
    case nText::CURP: return QStringLiteral("CURP");
    case nText::nss: return QStringLiteral("NSS");
    case nText::Catalogos: return QStringLiteral("catálogo");
    case nText::GetId: return QStringLiteral("clave");
    case nText::Seleccion: return QStringLiteral("selección");
    case nText::ComboCatalogo: return QStringLiteral("lista de catálogo");
    case nText::ComboDropDown: return QStringLiteral("lista abierta");
    case nText::ComboList: return QStringLiteral("lista");
    case nText::ArchivoLeer: return QStringLiteral("archivo a leer");
    case nText::ArchivoGrabar: return QStringLiteral("archivo a grabar");
    case nText::Directorio: return QStringLiteral("carpeta");
    case nText::Cuenta: return QStringLiteral("cuenta");
    case nText::nivel: return QStringLiteral("nivel");
    }
    return QString::number(edit);
}

// ruta: the box's or grid's path in its window
bool excluida(const QString& ventana, const QWidget* w, const QString& ruta)
{
    for (const Excluida& e : kExcluidas) {
        const bool v = QLatin1String(e.ventana) == QLatin1String("*") || ventana == QLatin1String(e.ventana);
        const QString c = QString::fromLatin1(e.caja);
        const auto* t = qobject_cast<const nText*>(w);
        const bool k = c == QLatin1String("*Seleccion*") ? t && t->Edit() == nText::Seleccion : ruta == c;
        if (v && k) return true;
    }
    return false;
}

// Up to two keys of a box's catalogue the box offers (its restriction and its user's filter).
QStringList clavesDe(const nText* t, int cuantas = 2)
{
    const tCatalogo* c = NewModule::catalogo(NewModule::findCatalogo(t->Catalogo(), true));
    if (!c) return {};
    QStringList donde;
    if (!t->CatRestriccion().trimmed().isEmpty()) donde << QLatin1Char('(') + t->CatRestriccion() + QLatin1Char(')');
    if (!t->FiltroUsuario().trimmed().isEmpty()) donde << QLatin1Char('(') + t->FiltroUsuario() + QLatin1Char(')');
    QString sql = QStringLiteral("SELECT [%1] FROM [%2]").arg(c->CampoClave, c->Tabla);
    if (!donde.isEmpty()) sql += QStringLiteral(" WHERE ") + donde.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY [%1] LIMIT %2").arg(c->CampoClave).arg(cuantas);
    QStringList claves;
    for (nRecordset rs = kv::cnn().open(sql); rs.ok() && !rs.eof(); rs.moveNext()) {
        const QString k = rs.text(c->CampoClave).trimmed();
        if (!k.isEmpty()) claves << k;
    }
    return claves;
}

// The turn of the next time typed (reset for each row and each window).
int g_hora = 0;

// What to type into a box and what the box must then read; empty teclas: nothing to type.
struct Muestra {
    QString teclas;
    std::function<bool(const QVariant&)> igual;
    QString esperado;
    int edit = -1; // the box's edit kind
};

// vuelta: another value of the same kind, for a row typed again (0 the first)
Muestra muestra(nText* t, int vuelta = 0)
{
    Muestra m;
    m.edit = t->Edit();
    const auto texto = [&m](const QString& s) {
        m.teclas = s;
        m.esperado = s;
        m.igual = [s](const QVariant& v) { return v.toString() == s; };
    };
    switch (t->Edit()) {
    case nText::Alfabetico: {
        QString s = QStringLiteral("PRUEBA");
        switch (t->EditAlfabeticoFiltro()) {
        case nText::SoloDigitos: s = QStringLiteral("1234"); break;
        case nText::SoloLetras: s = QStringLiteral("ABCD"); break;
        case nText::NumerosYLetras: s = QStringLiteral("AB12"); break;
        case nText::NumerosYPuntuaciones: s = QStringLiteral("12.5"); break;
        default: break;
        }
        if (!t->EditFiltro().isEmpty()) {
            s.clear();
            for (const QChar c : t->EditFiltro())
                if (c.isLetterOrNumber() && s.size() < 4) s += t->EditMayusculas() ? c.toUpper() : c;
        }
        if (t->integerDigits() > 0) s = s.left(t->integerDigits());
        if (vuelta > 0 && !s.isEmpty() && t->EditFiltro().isEmpty()) {
            // the last character moved on, of the same kind
            const QChar c = s.back();
            if (c.isDigit()) s.back() = QChar('0' + (c.digitValue() + 10 - vuelta % 10) % 10);
            else if (c.isLetter()) s.back() = QChar('A' + (c.toUpper().unicode() - 'A' + vuelta) % 26);
        }
        texto(s);
        break;
    }
    case nText::numeros: {
        // 7, or the highest digit the box lets through
        int n = 7;
        if (!t->EditFiltro().isEmpty()) {
            n = -1;
            for (const QChar c : t->EditFiltro())
                if (c.isDigit()) n = qMax(n, c.digitValue());
            if (n < 0) break;
        }
        // 6, 5, ... 1, 9, 8, 7: each row typed again holds another number
        if (vuelta > 0 && t->EditFiltro().isEmpty()) n = 1 + ((n - 1 - vuelta) % 9 + 9) % 9;
        m.teclas = QString::number(n);
        m.esperado = m.teclas;
        m.igual = [n](const QVariant& v) { return v.toDouble() == n; };
        break;
    }
    case nText::fecha: {
        const QDate d = QDate::currentDate();
        m.teclas = d.toString(QStringLiteral("ddMMyyyy"));
        m.esperado = d.toString(QStringLiteral("dd/MM/yyyy"));
        m.igual = [d](const QVariant& v) { return v.toDate() == d; };
        break;
    }
    case nText::hora: {
        // in turn an entrance, an exit and a meal within them
        static const char* const kHoras[] = {"0830", "1730", "1230", "1330"};
        const QString h = QString::fromLatin1(kHoras[g_hora++ % 4]);
        m.teclas = h;
        m.esperado = h;
        m.igual = [h](const QVariant& v) { return nText::OnlyDigits(v.toString()) == h; };
        break;
    }
    case nText::RFC: {
        const QString s = QStringLiteral("GODE561231GR");
        texto(s + nText::rfcCheckDigit(s));
        break;
    }
    case nText::CURP: {
        const QString s = QStringLiteral("GODE561231HDFNRN0");
        texto(s + nText::curpCheckDigit(s));
        break;
    }
    case nText::nss: {
        const QString s = QStringLiteral("1234567890");
        texto(s + nText::nssCheckDigit(s));
        break;
    }
    case nText::Cuenta: {
        // an account of every level, typed level by level
        const QStringList claves = clavesDe(t, 500);
        QString k;
        for (const QString& c : claves)
            if (c.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() == qMax(1, t->niveles())) {
                k = c;
                break;
            }
        if (k.isEmpty()) break;
        m.teclas = k.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char('\t'));
        m.esperado = k;
        m.igual = [k](const QVariant& v) { return v.toString().simplified() == k; };
        break;
    }
    case nText::Catalogos:
    case nText::GetId:
    case nText::nivel: {
        const QStringList claves = clavesDe(t);
        if (claves.isEmpty()) break;
        // another key than the one shown, when there is one
        const QString k = claves.size() > 1 && t->Text().toString().trimmed() == claves.first() ? claves.at(1) : claves.first();
        m.teclas = k;
        m.esperado = k;
        m.igual = [k](const QVariant& v) {
            bool n1 = false, n2 = false;
            const double a = v.toString().trimmed().toDouble(&n1), b = k.toDouble(&n2);
            return n1 && n2 ? a == b : v.toString().trimmed() == k;
        };
        break;
    }
    case nText::Seleccion: texto(QStringLiteral("1-3,5")); break;
    case nText::ComboList:
    case nText::ComboCatalogo:
    case nText::ComboDropDown: {
        // the last entry no earlier entry's text begins like (typed again, another such entry)
        int saltar = vuelta;
        for (int i = t->ListCount(); i >= 1; --i) {
            const QString s = t->List(i);
            // the list keeps the entries holding every word typed: none before this one may
            bool unica = !s.trimmed().isEmpty();
            const QStringList palabras = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (int j = 1; j < i && unica; ++j) {
                bool todas = true;
                for (const QString& p : palabras)
                    if (!t->List(j).contains(p, Qt::CaseInsensitive)) todas = false;
                if (todas) unica = false;
            }
            if (!unica) continue;
            if (saltar-- > 0 && i > 1) continue;
            m.teclas = s;
            m.esperado = s;
            if (t->Edit() == nText::ComboDropDown) {
                m.igual = [s](const QVariant& v) { return v.toString() == s; };
            } else {
                const QVariant dato = t->ItemData(i);
                m.esperado = QStringLiteral("%1 (%2)").arg(s, dato.toString());
                m.igual = [dato](const QVariant& v) { return v.toString() == dato.toString(); };
            }
            break;
        }
        break;
    }
    case nText::ArchivoLeer:
    case nText::ArchivoGrabar: {
        const QString ext = t->DialogDefaultExt().isEmpty() ? QStringLiteral("txt") : t->DialogDefaultExt();
        texto(QStringLiteral("/tmp/prueba.") + ext);
        break;
    }
    case nText::Directorio: texto(QStringLiteral("/tmp")); break;
    default: break;
    }
    return m;
}

QString nombre(const QWidget* w, const QWidget* form)
{
    QStringList parts;
    for (const QWidget* p = w; p && p != form; p = p->parentWidget())
        if (!p->objectName().isEmpty()) parts.prepend(p->objectName());
    return parts.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : parts.join(QLatin1Char('/'));
}

const QString kDiaCero = QStringLiteral("30/12/1899");

// No box and no grid cell of a date shows day zero.
void revisaDiaCero(const QString& id, QWidget* w, QStringList& fallas)
{
    for (nText* t : w->findChildren<nText*>())
        if (t->isVisibleTo(w) && t->Edit() == nText::fecha && t->CurrentText().contains(kDiaCero))
            fallas << QStringLiteral("%1: %2 muestra el día cero").arg(id, nombre(t, w));
    for (nGrid* g : w->findChildren<nGrid*>()) {
        if (!g->isVisibleTo(w)) continue;
        for (long c = 1; c <= g->Cols(); ++c) {
            if (!g->ColVisible(c)) continue;
            for (long r = 1; r <= g->Rows() && r <= 200; ++r)
                if (g->FormatText(r, c).contains(kDiaCero)) {
                    fallas << QStringLiteral("%1: %2 muestra el día cero en la columna %3, renglón %4").arg(id, nombre(g, w)).arg(c).arg(r);
                    break;
                }
        }
    }
}

// A box a clerk can reach by Tab: shown, enabled, taking the focus, none of a grid's own editors.
bool alcanzable(const nText* t, const QWidget* w)
{
    if (!t->isVisibleTo(w) || !t->isEnabled() || !(t->focusPolicy() & Qt::TabFocus)) return false;
    for (const QWidget* p = t->parentWidget(); p && p != w; p = p->parentWidget())
        if (!p->isEnabled()) return false;
    return true;
}

// The messages the windows gave, and the values they refused with one: a refusal that tells the
// clerk why is the window's rule, not a fault.
kvtest::MsgBoxRecorder* g_avisos = nullptr;
QStringList g_rechazos;

qsizetype avisos() { return g_avisos ? g_avisos->prompts().size() : 0; }

QString avisosDesde(qsizetype n)
{
    QString dijo;
    for (qsizetype k = n; g_avisos && k < g_avisos->prompts().size(); ++k)
        dijo += QStringLiteral(" [") + g_avisos->prompts().at(k).simplified() + QLatin1Char(']');
    return dijo;
}

// A value not read as typed: refused with a message, or a fault.
void noLeido(QStringList& fallas, const QString& que, qsizetype antes)
{
    const QString dijo = avisosDesde(antes);
    if (dijo.isEmpty()) fallas << que;
    else g_rechazos << que + dijo;
}

// The box a row editor has the focus in (a grid's own editor or a box of the window's edit frame).
nText* cajaEnFoco()
{
    for (QWidget* f = kvtest::foco(); f; f = f->parentWidget())
        if (auto* t = qobject_cast<nText*>(f)) return t;
    return nullptr;
}

// Empty grids that cannot start a row by keys yet, each for its reason: the window's id and the
// grid's object name. They are printed, not failed.
struct SinRenglon {
    const char* ventana;
    const char* rejilla;
    const char* motivo;
};
const SinRenglon kSinRenglon[] = {
    {"PRO_CAPOFICIOS", "nGrid1", "the letters capture switches the adding of rows off; the window itself is being mended apart"},
    {"ESP_BLOQUEOXRETARDOS", "nGrid1", "its periods are a fixed list of fourteen rows; adding a period is being mended apart"},
};
QStringList g_sinRenglon;

// A grid a clerk captures in: shown, enabled, editable, with a column to type in (a grid with no
// row included: it must start one).
bool deCaptura(const nGrid* g, const QWidget* w)
{
    if (!g->isVisibleTo(w) || !g->isEnabled() || !g->AllowEdit()) return false;
    for (long c = 1; c <= g->Cols(); ++c)
        if (g->ColEdit(c) && g->ColVisible(c) && g->ColWidth(c) > 0) return true;
    return false;
}

int g_grabadas = 0, g_grabadasAbiertas = 0, g_iniciadas = 0;
QStringList g_guardadasAbiertas, g_noAbiertas;

// True when no shown editable column follows col: leaving it ends the row.
bool ultimaCelda(const nGrid* g, long col)
{
    for (long c = col + 1; c <= g->Cols(); ++c)
        if (g->ColEdit(c) && g->ColVisible(c) && g->ColWidth(c) > 0) return false;
    return true;
}

// Clicks the window's own save: the bar's "Grabar", the navigation's save, or a button captioned
// "Guardar"/"Grabar" beside the grid. Its name, empty when the window has none.
QString guardaVentana(QWidget* w, nGrid* g)
{
    for (nBarra* b : w->findChildren<nBarra*>()) {
        if (!b->isVisibleTo(w)) continue;
        if (b->buttonEnabled(10)) QTest::mouseClick(b, Qt::LeftButton, {}, b->buttonRect(10).center());
        else b->doBoton(10); // Alt+G
        return QStringLiteral("Grabar");
    }
    for (nNavigation* n : w->findChildren<nNavigation*>()) {
        if (!n->isVisibleTo(w)) continue;
        for (int i = 1; i <= n->buttonCount(); ++i)
            if (n->buttonCode(i) == NavSave) {
                const QString c = n->buttonCaption(i).remove(QLatin1Char('&'));
                QTest::mouseClick(n, Qt::LeftButton, {}, n->buttonRect(i).center());
                return c;
            }
    }
    for (nButton* b : w->findChildren<nButton*>()) {
        const QString c = b->Caption().remove(QLatin1Char('&')).trimmed();
        if (!b->isVisibleTo(w) || !b->isEnabled() || (c != QLatin1String("Guardar") && c != QLatin1String("Grabar"))) continue;
        // the one beside this grid: on its page
        if (b->parentWidget() != g->parentWidget() && !b->parentWidget()->isAncestorOf(g)) continue;
        QTest::mouseClick(b, Qt::LeftButton);
        return c;
    }
    return QString();
}

// The cell shows what was typed (a date cell its date).
bool muestra1(const nGrid* g, long r, long c, const Muestra& m)
{
    auto* gg = const_cast<nGrid*>(g);
    return m.igual(g->TextMatrix(r, c)) || gg->FormatText(r, c) == m.esperado ||
           m.igual(QVariant(QDate::fromString(gg->FormatText(r, c).right(10), QStringLiteral("dd/MM/yyyy"))));
}

// The company's rows, table by table, each row as one text (a dump for the test, read through the
// program's own connection): the rows a save changed are those after it that were not there before.
struct Foto {
    QHash<QString, QSet<QString>> filas;
};
QStringList g_tablas; // the catalogue's tables the company has
qint64 g_msFotos = 0;

QString textoFila(const nRecordset& rs)
{
    QStringList p;
    for (int i = 0; i < rs.fieldCount(); ++i) p << rs.fieldName(i) + QLatin1Char('=') + rs.value(i).toString();
    return p.join(QChar(0x1f));
}

// A row a save wrote: its table and values.
struct Cambio {
    QString tabla;
    QVariantList valores;
};

// The rows now that the snapshot antes lacks; with no antes, the snapshot itself.
Foto foto(QList<Cambio>* cambios = nullptr, const Foto* antes = nullptr)
{
    QElapsedTimer reloj;
    reloj.start();
    if (g_tablas.isEmpty())
        for (const kv::schema::Table& t : kv::schema::catalogue().tables())
            if (kv::schema::catalogue().tableExists(kv::cnn(), t.name)) g_tablas << t.name;
    Foto f;
    for (const QString& t : std::as_const(g_tablas)) {
        QSet<QString>& filas = f.filas[t];
        for (nRecordset rs = kv::cnn().open(QStringLiteral("SELECT * FROM [%1]").arg(t)); rs.ok() && !rs.eof(); rs.moveNext()) {
            const QString fila = textoFila(rs);
            filas.insert(fila);
            if (cambios && antes && !antes->filas.value(t).contains(fila)) {
                Cambio c{t, {}};
                for (int i = 0; i < rs.fieldCount(); ++i) c.valores << rs.value(i);
                cambios->append(c);
            }
        }
    }
    g_msFotos += reloj.elapsed();
    return f;
}

// The stored value is what was typed: as the box reads it, as typed, a date or a time of day in
// a column that keeps the other part too, or one item of a list kept in one text.
bool guardado(const Muestra& m, const QVariant& v)
{
    if (v.isNull()) return false;
    if (m.igual(v)) return true;
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return false;
    if (s == m.esperado || s == m.teclas) return true;
    if (m.edit == nText::fecha && m.igual(QVariant(QDate::fromString(s.left(10), Qt::ISODate)))) return true;
    if (m.edit == nText::hora) {
        QTime t = QTime::fromString(s.right(8), QStringLiteral("HH:mm:ss"));
        if (!t.isValid()) t = QTime::fromString(s.right(5), QStringLiteral("HH:mm"));
        if (t.isValid() && t.toString(QStringLiteral("HHmm")) == m.teclas) return true;
        // a punch kept as HHMM and the digit of its source
        bool n = false;
        const qlonglong x = s.toLongLong(&n);
        if (n && x >= 10 && x / 10 == m.teclas.toLongLong()) return true;
    }
    // one item of a list kept in one text; a record of fixed-width digits, with a date as ddmmyy
    // and a small number in two digits
    static const QRegularExpression kSeparador(QStringLiteral("[,;|\\t\\r\\n=]"));
    static const QRegularExpression kDigitos(QStringLiteral("^[0-9]{12,}$"));
    const QDate fecha = m.edit == nText::fecha ? QDate::fromString(m.esperado, QStringLiteral("dd/MM/yyyy")) : QDate();
    for (const QString& parte : s.split(kSeparador, Qt::SkipEmptyParts)) {
        const QString p = parte.trimmed();
        if (m.igual(QVariant(p)) || p == m.esperado) return true;
        if (!kDigitos.match(p).hasMatch()) continue;
        if (fecha.isValid() && p.contains(fecha.toString(QStringLiteral("ddMMyy")))) return true;
        if (m.edit == nText::numeros && m.teclas.size() == 1 && p.contains(QLatin1Char('0') + m.teclas)) return true;
    }
    return false;
}

// Whether a changed row holds what was typed (an account may be kept a level a column).
bool enFila(const Muestra& m, const Cambio& c)
{
    for (const QVariant& v : c.valores)
        if (guardado(m, v)) return true;
    if (m.edit != nText::Cuenta) return false;
    for (const QString& nivel : m.esperado.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool hay = false;
        for (const QVariant& v : c.valores) hay = hay || (v.toString().toLongLong() == nivel.toLongLong() && !v.toString().isEmpty());
        if (!hay) return false;
    }
    return true;
}

// Grids whose rows a save keeps out of the company's tables, each for its reason: the window's
// id and the grid's object name. They are printed, not failed.
struct NoGuardada {
    const char* ventana;
    const char* rejilla;
    const char* motivo;
};
const NoGuardada kNoGuardadas[] = {
    {"VA_EMPLEADOS-1", "nGrid9", "the schedule codes the import looks up, as the grid holds them now; the list is kept by the schedule-import windows"},
    {"VA_EMPLEADOS-1", "nGrid10", "the supervisors the import looks up, as the grid holds them now; the list is kept by the schedule-import windows"},
};
QStringList g_noGuardadas, g_guardadasEnBase;

// After the save, each value typed into the row is in a row of the company's tables the save
// changed. What is missing, empty when nothing is.
QString revisaBase(const QString& id, const QString& rejilla, const QString& boton, const Foto& antes, const QList<Muestra>& escritas)
{
    for (const NoGuardada& e : kNoGuardadas)
        if (*e.ventana && id.startsWith(QLatin1String(e.ventana)) && rejilla.endsWith(QLatin1String(e.rejilla))) {
            g_noGuardadas << QStringLiteral("%1: %2: %3").arg(id, rejilla, QString::fromUtf8(e.motivo));
            return {};
        }
    QList<Cambio> cambios;
    foto(&cambios, &antes);
    if (!qEnvironmentVariableIsEmpty("KV_BARRIDO_VENTANA"))
        for (const Cambio& c : std::as_const(cambios)) {
            QStringList v;
            for (const QVariant& x : c.valores) v << x.toString();
            std::cout << "  cambió " << c.tabla.toStdString() << ": " << v.join(QLatin1Char('|')).toStdString() << '\n';
        }
    QStringList faltan;
    QSet<QString> tablas, cambiadas;
    for (const Cambio& c : std::as_const(cambios)) cambiadas.insert(c.tabla);
    for (const Muestra& m : escritas) {
        bool esta = false;
        for (const Cambio& c : std::as_const(cambios))
            if (enFila(m, c)) {
                esta = true;
                tablas.insert(c.tabla);
            }
        if (!esta) faltan << QStringLiteral("\"%1\"").arg(m.esperado);
    }
    if (cambios.isEmpty())
        return QStringLiteral("%1: %2: \"%3\" mostró el renglón pero no cambió ningún renglón de la base").arg(id, rejilla, boton);
    if (!faltan.isEmpty())
        return QStringLiteral("%1: %2: \"%3\" mostró el renglón pero la base no guardó %4 (cambió %5)")
                      .arg(id, rejilla, boton, faltan.join(QStringLiteral(", ")), QStringList(cambiadas.begin(), cambiadas.end()).join(QLatin1Char(',')));
    QStringList t(tablas.begin(), tablas.end());
    t.sort();
    g_guardadasEnBase << QStringLiteral("%1: %2 (%3)").arg(id, rejilla, t.join(QStringLiteral(", ")));
    return {};
}

// The last box of the row's edit frame: after it, Tab leaves the frame or reaches its end stop.
bool ultimaCaja(const nGrid* g, const nText* t, const QWidget* w)
{
    const QWidget* marco = t->parentWidget();
    while (marco && marco != w && marco->objectName().compare(g->Frame(), Qt::CaseInsensitive) != 0) marco = marco->parentWidget();
    if (!marco || marco == w) return false;
    for (QWidget* f = t->nextInFocusChain(); f && f != t; f = f->nextInFocusChain()) {
        if (!f->isVisibleTo(w) || !f->isEnabled() || !(f->focusPolicy() & Qt::TabFocus) || t->isAncestorOf(f)) continue;
        if (!marco->isAncestorOf(f)) return true;
        for (QWidget* p = f; p && p != marco; p = p->parentWidget())
            // a box a pixel or two wide is a stop that ends the row, not one to type in
            if (auto* o = qobject_cast<nText*>(p); o && alcanzable(o, w) && o->width() > 2) return false;
    }
    return true;
}

// The boxes of the grid's row frame a clerk types into, as the frame stands now: shown, enabled,
// neither the entry stop at its left edge nor the exit stop at its right one (focus stops placed a
// pixel wide there), an account box by its first level; each with its place in the frame.
struct CajaMarco {
    QPointer<nText> caja;
    int x = 0;
};
QList<CajaMarco> cajasDelMarco(const nGrid* g, const nText* t, const QWidget* w)
{
    const QWidget* marco = t->parentWidget();
    while (marco && marco != w && marco->objectName().compare(g->Frame(), Qt::CaseInsensitive) != 0) marco = marco->parentWidget();
    if (!marco || marco == w) return {};
    QList<CajaMarco> l;
    for (nText* o : marco->findChildren<nText*>()) {
        if (!alcanzable(o, w)) continue;
        if (auto* cuenta = qobject_cast<nCuenta*>(o->parentWidget()); cuenta && cuenta->findChildren<nText*>().value(0) != o) continue;
        const int x = o->mapTo(marco, QPoint()).x();
        if (x <= 0 || x >= marco->width() - 2) continue;
        l << CajaMarco{o, x};
    }
    return l;
}

// Where box t stands in its row frame, -1 when it is in none.
int xEnMarco(const nGrid* g, const nText* t, const QWidget* w)
{
    for (const CajaMarco& c : cajasDelMarco(g, t, w))
        if (c.caja == t) return c.x;
    return -1;
}

// What is seen over the middle of a box of the row being edited, when it is not the box itself
// (another box of the row laid over it); empty when the box is seen.
QString tapadaPor(QWidget* w, nGrid* g, const nText* t)
{
    QWidget* sup = g->surface();
    const QPoint centro = t->mapTo(sup, t->rect().center());
    QWidget* visto = sup->childAt(centro);
    for (QWidget* p = visto; p && p != sup; p = p->parentWidget())
        if (p == t) return {};
    if (!sup->rect().contains(centro)) return {}; // scrolled out of sight: nothing over it
    return visto ? nombre(visto, w) : QStringLiteral("la rejilla");
}

// Opens the first row of the grid by Enter and types each cell or row box the row offers, leaving
// it by Tab; each typed cell must show what was typed. The last one is typed and not left, and the
// window's own save must show the row and store it. Saved by the window's bar, a row shows it still. Where
// the bar's "Cambio" leaves the clerk on the grid, Enter opens a row too.
void tecleaRejilla(const QString& id, QWidget* w, nGrid* g, QStringList& fallas, int& celdas)
{
    const QString rejilla = nombre(g, w);
    const QPointer<nGrid> pg(g);
    g_hora = 0;
    const qsizetype alAbrir = avisos();
    // what the company holds before the row is typed: a window may write the row as it ends
    const Foto antesFoto = foto();
    if (g->Rows() < 1) {
        // an empty grid starts its first row by Enter
        const bool admite = g->AllowInsert();
        kvtest::vaARenglon(g, g->Row());
        if (kvtest::enFoco(g) && !g->isRowEdit()) QTest::keyClick(kvtest::foco(), Qt::Key_Return);
        QApplication::processEvents();
        if (!pg) return;
        if (!g->isRowEdit()) {
            QString motivo;
            for (const SinRenglon& e : kSinRenglon)
                if (id.startsWith(QLatin1String(e.ventana)) && g->objectName() == QLatin1String(e.rejilla)) motivo = QString::fromUtf8(e.motivo);
            if (!motivo.isEmpty()) g_sinRenglon << QStringLiteral("%1: %2: %3").arg(id, rejilla, motivo);
            else if (!admite) g_sinRenglon << QStringLiteral("%1: %2: la ventana no admite renglones nuevos en esta rejilla").arg(id, rejilla);
            else noLeido(fallas, QStringLiteral("%1: %2: la rejilla vacía no inicia un renglón con Enter").arg(id, rejilla), alAbrir);
            return;
        }
        ++g_iniciadas;
    } else if (!kvtest::abreRenglon(g, 1)) {
        if (pg && !g->isRowEdit())
            noLeido(fallas, QStringLiteral("%1: %2: Enter no abre el renglón 1 para captura").arg(id, rejilla), alAbrir);
        return;
    }
    bool abierto = false; // the last cell typed and not left: saved with the row open
    QSet<long> vistas;
    QSet<const nText*> cajas;
    QList<QPair<long, Muestra>> tomadas; // cells of row 1 that took what was typed
    QList<Muestra> escritas;             // every value row 1 took, in its cells or its boxes
    QString ultima;                      // the last box typed by Tab, and what it took
    Muestra ultimaM;
    // Tab from a box of the row's frame goes to the next box on its right that can be typed into
    // then (what the box left enabled or disabled as it took its value): the box Tab left, where it
    // stood and the frame's boxes as they were before it was left (for a Tab that ends the row).
    QPointer<nText> dejada;
    int xDejada = -1;
    QList<CajaMarco> alDejar;
    const auto saltadas = [&](const QList<CajaMarco>& cajasAhora, int hasta) {
        QStringList l;
        for (const CajaMarco& c : cajasAhora)
            if (c.caja && c.x > xDejada && c.x < hasta) l << nombre(c.caja, w);
        return l;
    };
    for (int paso = 0; paso < 40 && pg && g->isRowEdit() && g->Row() == 1; ++paso) {
        nText* t = cajaEnFoco();
        // the grid's own cell editor, or a box of the window's edit frame
        const bool enCelda = t && t == g->textEditor();
        const long col = enCelda ? g->editCol() : 0;
        if (t && !enCelda && dejada && t != dejada && xDejada >= 0) {
            const int x = xEnMarco(g, t, w);
            if (x >= 0 && x < xDejada)
                fallas << QStringLiteral("%1: %2: Tab va de %3 a %4, a su izquierda").arg(id, rejilla, nombre(dejada, w), nombre(t, w));
            else if (const QStringList l = saltadas(cajasDelMarco(g, t, w), x); x >= 0 && !l.isEmpty())
                fallas << QStringLiteral("%1: %2: Tab va de %3 a %4 sin pasar por %5").arg(id, rejilla, nombre(dejada, w), nombre(t, w), l.join(QStringLiteral(", ")));
        }
        dejada = nullptr;
        if (!t || (enCelda && vistas.contains(col)) || (!enCelda && cajas.contains(t))) break;
        if (enCelda) vistas.insert(col);
        else {
            cajas.insert(t);
            dejada = t;
            alDejar = cajasDelMarco(g, t, w);
            xDejada = xEnMarco(g, t, w);
        }
        const Muestra m = muestra(t);
        if (m.teclas.isEmpty() || t->Edit() == nText::Seleccion) {
            QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
            continue;
        }
        const QString tipo = clase(t->Edit());
        const QPointer<nText> pt(t);
        const qsizetype antes = avisos();
        if (enCelda && ultimaCelda(g, col) && !tomadas.isEmpty()) {
            // the row's last cell is typed and not left: the window saves it with the row open
            QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(kvtest::foco(), m.teclas);
            tomadas.append({col, m});
            escritas.append(m);
            ++celdas;
            abierto = true;
            break;
        }
        if (!enCelda && ultimaCaja(g, t, w) && !m.teclas.contains(QLatin1Char('\t'))) {
            // the last box of the row's frame is typed and not left: the window saves the row open
            QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(kvtest::foco(), m.teclas);
            escritas.append(m);
            ++celdas;
            abierto = true;
            break;
        }
        kvtest::tecleaAqui(m.teclas, Qt::Key_Tab);
        ++celdas;
        if (!pg) return;
        if (enCelda) {
            const QVariant v = g->TextMatrix(1, col);
            if (muestra1(g, 1, col, m)) {
                tomadas.append({col, m});
                escritas.append(m);
            } else
                noLeido(fallas, QStringLiteral("%1: %2: columna %3 \"%4\" (%5): tecleado \"%6\", la celda tiene \"%7\"")
                              .arg(id, rejilla).arg(col).arg(g->ColHeader(col), tipo, m.esperado, g->FormatText(1, col)), antes);
        } else if (g->isRowEdit() && g->Row() == 1) {
            if (pt && !m.igual(pt->Text()))
                noLeido(fallas, QStringLiteral("%1: %2: caja %3 (%4) del renglón: tecleado \"%5\", lee \"%6\"")
                              .arg(id, rejilla, nombre(pt, w), tipo, m.esperado, pt->Text().toString()), antes);
            else if (pt) {
                escritas.append(m);
                ultima = nombre(pt, w);
                ultimaM = m;
                // left, the box still shows what was typed over its cell, and no other box of the
                // row lies over it
                if (const QString tapa = tapadaPor(w, g, pt); !tapa.isEmpty())
                    fallas << QStringLiteral("%1: %2: caja %3 (%4), ya dejada con \"%5\", queda tapada por %6 mientras el renglón sigue abierto")
                                  .arg(id, rejilla, nombre(pt, w), tipo, m.esperado, tapa);
                else if (pt->FormatText().isEmpty())
                    fallas << QStringLiteral("%1: %2: caja %3 (%4), ya dejada con \"%5\", se ve vacía mientras el renglón sigue abierto")
                                  .arg(id, rejilla, nombre(pt, w), tipo, m.esperado);
            }
        } else {
            // the row was written back: one of its cells holds what was typed
            bool esta = false;
            for (long c = 1; c <= g->Cols() && !esta; ++c)
                esta = m.igual(g->TextMatrix(1, c)) || g->FormatText(1, c) == m.esperado;
            if (!esta)
                noLeido(fallas, QStringLiteral("%1: %2: el renglón 1 se guardó sin lo tecleado en %3 (%4): \"%5\"")
                              .arg(id, rejilla, pt ? nombre(pt, w) : QString(), tipo, m.esperado), antes);
        }
    }
    // the row ended by Tab from a box of its frame before a box on its right
    if (pg && dejada && !abierto && xDejada >= 0 && (!g->isRowEdit() || g->Row() != 1))
        if (const QStringList l = saltadas(alDejar, INT_MAX); !l.isEmpty())
            fallas << QStringLiteral("%1: %2: Tab desde %3 termina el renglón sin pasar por %4").arg(id, rejilla, nombre(dejada, w), l.join(QStringLiteral(", ")));
    // the row the capture went on to is left
    if (pg && !abierto && !g->editsInCells() && g->isRowEdit() && g->Row() != 1) g->CancelEdit(true);
    // a box of the ended row's hidden frame keeps the focus: the clerk is back on the rows
    if (pg && !abierto && !g->editsInCells() && !g->isRowEdit() && cajaEnFoco() && !cajaEnFoco()->isVisible()) g->surface()->setFocus();
    if (pg && !abierto && !g->editsInCells() && !g->isRowEdit() && !ultima.isEmpty() && !ultimaM.teclas.contains(QLatin1Char('\t')) &&
        kvtest::abreRenglon(g, 1)) {
        // Tab from the box typed last ended the row: opened again, that box is typed and left
        // open for the save
        for (int paso = 0; paso < 40 && pg && g->isRowEdit() && g->Row() == 1; ++paso) {
            nText* t = cajaEnFoco();
            if (!t) break;
            if (nombre(t, w) == ultima) {
                QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(kvtest::foco(), ultimaM.teclas);
                abierto = true;
                break;
            }
            QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
        }
    }
    if (pg && !abierto)
        g_noAbiertas << QStringLiteral("%1: %2: %3").arg(id, rejilla,
                                                          escritas.isEmpty()       ? QStringLiteral("no cell or box of the row took a value")
                                                          : !g->editsInCells() && g->isRowEdit()
                                                              ? QStringLiteral("Tab never ended the row: a box of it refused what was typed (listed below) or Tab came back to a box, after %1").arg(ultima)
                                                          : !g->editsInCells() ? QStringLiteral("the row ended before its last box, after %1").arg(ultima)
                                                                                   : QStringLiteral("the row ended before its last cell"));
    if (abierto && pg && g->isRowEdit()) {
        // saved by the window's own button while the row is still being typed: the row is kept
        // and shows every cell typed, the last one too
        const qsizetype antes = avisos();
        // (KV_FOTOS: the row as the clerk sees it before the save)
        kvtest::foto(QStringLiteral("%1-renglon-abierto").arg(id), w);
        const QString boton = guardaVentana(w, g);
        QApplication::processEvents();
        if (!pg) return;
        if (boton.isEmpty()) g_noAbiertas << QStringLiteral("%1: %2: the window has no save of its own").arg(id, rejilla);
        if (!boton.isEmpty()) {
            QStringList que;
            for (const auto& [c, m] : std::as_const(tomadas)) que << QStringLiteral("%1=\"%2\"").arg(g->ColHeader(c), m.esperado);
            if (tomadas.isEmpty())
                for (const Muestra& m : std::as_const(escritas)) que << QStringLiteral("\"%1\"").arg(m.esperado);
            bool esta = false;
            for (long r = 1; r <= g->Rows() && !esta; ++r) {
                esta = true;
                for (const auto& [c, m] : std::as_const(tomadas))
                    if (!muestra1(g, r, c, m)) esta = false;
                // typed in the window's boxes: each value is in one of the row's cells
                for (const Muestra& m : std::as_const(escritas)) {
                    bool celda = !tomadas.isEmpty();
                    // (a list's entry as its text or as its data)
                    for (long c = 1; c <= g->Cols() && !celda; ++c) celda = muestra1(g, r, c, m) || g->TextMatrix(r, c).toString() == m.teclas;
                    if (!celda) esta = false;
                }
            }
            if (!esta && !qEnvironmentVariableIsEmpty("KV_BARRIDO_VENTANA"))
                for (long r = 1; r <= g->Rows() && r <= 3; ++r) {
                    QStringList c;
                    for (long k = 1; k <= g->Cols(); ++k) c << g->TextMatrix(r, k).toString();
                    std::cout << "  renglón " << r << ": " << c.join(QLatin1Char('|')).toStdString() << '\n';
                }
            if (g->isRowEdit() && avisosDesde(antes).isEmpty())
                fallas << QStringLiteral("%1: %2: \"%3\" con el renglón abierto lo deja abierto sin decir por qué").arg(id, rejilla, boton);
            else if (!esta)
                noLeido(fallas, QStringLiteral("%1: %2: \"%3\" con el renglón abierto: ningún renglón muestra lo tecleado (%4)")
                                    .arg(id, rejilla, boton, que.join(QStringLiteral(", "))),
                        antes);
            else {
                ++g_grabadasAbiertas;
                g_guardadasAbiertas << QStringLiteral("%1: %2 (\"%3\")").arg(id, rejilla, boton);
                // the company holds the row, unless the window said why not
                const QString falta = revisaBase(id, rejilla, boton, antesFoto, escritas);
                if (!falta.isEmpty()) noLeido(fallas, falta, antes);
            }
            tomadas.clear();
        }
    }
    // the row the capture went on to is left; a row still open on the first is given back whole
    if (pg && g->isRowEdit() && g->Row() == 1) tomadas.clear();
    if (pg && g->isRowEdit()) g->CancelEdit(true);
    // Saved by the bar, a row shows what was typed into its cells.
    for (nBarra* b : w->findChildren<nBarra*>()) {
        if (!pg || tomadas.isEmpty() || !b->isVisibleTo(w) || !b->Modificado() || !b->buttonEnabled(10)) continue;
        const qsizetype antes = avisos();
        b->doBoton(10);
        QApplication::processEvents();
        if (!pg) return;
        bool esta = false;
        for (long r = 1; r <= g->Rows() && !esta; ++r) {
            esta = true;
            for (const auto& [c, m] : std::as_const(tomadas))
                if (!muestra1(g, r, c, m)) esta = false;
        }
        if (!esta) {
            QStringList que;
            for (const auto& [c, m] : std::as_const(tomadas)) que << QStringLiteral("%1=\"%2\"").arg(g->ColHeader(c), m.esperado);
            noLeido(fallas, QStringLiteral("%1: %2: grabado, ningún renglón muestra lo tecleado (%3)").arg(id, rejilla, que.join(QStringLiteral(", "))),
                    antes);
        }
        ++g_grabadas;
        break;
    }
    // "Cambio" of the window's bar: where it leaves the clerk on this grid, Enter opens the row
    for (nBarra* b : w->findChildren<nBarra*>()) {
        if (!pg || !b->isVisibleTo(w) || !b->buttonEnabled(4)) continue;
        b->setModificado(false);
        b->doBoton(4);
        QApplication::processEvents();
        if (!pg || !kvtest::enFoco(g)) continue;
        const qsizetype antes = avisos();
        QTest::keyClick(kvtest::foco(), Qt::Key_Return);
        if (pg && !g->isRowEdit())
            noLeido(fallas, QStringLiteral("%1: %2: tras \"Cambio\", Enter no abre el renglón %3").arg(id, rejilla).arg(g->Row()), antes);
        if (pg && g->isRowEdit()) g->CancelEdit(true);
        break;
    }
}


// Dates the record-bar sweep types where today would be refused, each for its reason: the window
// (its id as reported), the box typed before the window's grids (its path) or the grid whose date
// cells and boxes take it, and the day of the current month (the demo company's period starts on
// its first day and lasts a week).
struct FechaDeRenglon {
    const char* ventana;
    const char* caja;
    const char* rejilla;
    int dia;
    const char* motivo;
};
const FechaDeRenglon kFechasDeRenglon[] = {
    {"PRO_CAPPER", nullptr, "nGrid3", 25, "a permit with pay may not start on a day the permit without pay typed before it holds"},
    {"PRO_HORASEXTRASAUT", "ntxtFecha", nullptr, 3, "overtime is authorised within the current period only"},
    {"PRO_AUTHORAS", "ntxtFecha", nullptr, 3, "overtime is authorised within the current period only"},
    {"PRO_DESAUTORIZA", "ntxtFecha", nullptr, 3, "rest days are authorised within the current period only"},
    {"PRO_FESAUTORIZA", "ntxtFecha", nullptr, 3, "holidays are authorised within the current period only"},
    {"PRO_HEXTRASXEMPLEADO", nullptr, "nGrid1", 3, "an employee's overtime is captured within the current period only"},
    {"PRO_CAPPROD", "ntxtFecha", nullptr, 3, "production is captured on a day the employee came in"},
};
QDate diaDelMes(int dia)
{
    const QDate hoy = QDate::currentDate();
    return QDate(hoy.year(), hoy.month(), qMin(dia, hoy.daysInMonth()));
}

// The window's date box of the table typed again: a record the bar moved to may lie outside the
// days the window takes rows on.
void tecleaFechaDeVentana(const QString& id, QWidget* w)
{
    for (const FechaDeRenglon& e : kFechasDeRenglon)
        if (e.caja && id.startsWith(QLatin1String(e.ventana)))
            for (nText* t : w->findChildren<nText*>())
                if (alcanzable(t, w) && nombre(t, w).endsWith(QLatin1String(e.caja)) && t->Text().toDate() != diaDelMes(e.dia))
                    kvtest::teclea(t, diaDelMes(e.dia).toString(QStringLiteral("ddMMyyyy")));
}

// The row typed afresh by keys: the first row opened by Enter (an empty grid starts one), each
// cell or row box it offers typed and left by Tab, the last one typed and not left. What was
// typed, empty when the row ended (or a box refused even to be left empty) before its last box.
QList<Muestra> tecleaAbierto(const QString& id, QWidget* w, nGrid* g, int vuelta)
{
    QDate fecha; // the date the window's grid takes, when today is refused
    for (const FechaDeRenglon& e : kFechasDeRenglon)
        if (e.rejilla && id.startsWith(QLatin1String(e.ventana)) && nombre(g, w).endsWith(QLatin1String(e.rejilla))) fecha = diaDelMes(e.dia);
    const QPointer<nGrid> pg(g);
    if (g->Rows() < 1) {
        kvtest::vaARenglon(g, g->Row());
        if (kvtest::enFoco(g) && !g->isRowEdit()) QTest::keyClick(kvtest::foco(), Qt::Key_Return);
    } else {
        kvtest::abreRenglon(g, 1);
    }
    QApplication::processEvents();
    if (!qEnvironmentVariableIsEmpty("KV_BARRIDO_VENTANA"))
        std::cout << "    " << nombre(g, w).toStdString() << ": " << (pg ? g->Rows() : 0) << " renglones, abierto " << (pg && g->isRowEdit()) << " foco "
                  << (kvtest::foco() ? nombre(kvtest::foco(), w).toStdString() : std::string("-")) << '\n';
    if (!pg || !g->isRowEdit()) return {};
    const long fila = g->Row();
    QList<Muestra> escritas;
    QSet<const nText*> cajas;
    QSet<long> columnas;
    QSet<const QWidget*> otros;
    // no cell to type in after col (a tick box after it is not typed)
    const auto ultimaDeTexto = [g](long col) {
        for (long c = col + 1; c <= g->Cols(); ++c)
            if (g->ColEdit(c) && g->ColVisible(c) && g->ColWidth(c) > 0 && g->ColEditType(c) >= 0) return false;
        return true;
    };
    for (int paso = 0; paso < 40 && pg && g->isRowEdit() && g->Row() == fila; ++paso) {
        // (a grid gives the focus back to the cell being typed once its events have run)
        QApplication::processEvents();
        nText* t = cajaEnFoco();
        if (!t && g->checkEditor() && kvtest::enFoco(g->checkEditor()) && !columnas.contains(g->editCol())) {
            // a tick box of the row: passed as it is
            columnas.insert(g->editCol());
            QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
            continue;
        }
        const auto enMarco = [g, w](const QWidget* f) {
            for (const QWidget* p = f ? f->parentWidget() : nullptr; p && p != w; p = p->parentWidget())
                if (p->objectName().compare(g->Frame(), Qt::CaseInsensitive) == 0) return true;
            return false;
        };
        if (QWidget* f = kvtest::foco(); !t && f && !g->editsInCells() && !otros.contains(f) && enMarco(f)) {
            // a tick box of the row's frame: ticked by Space (what it enables is typed next), then left
            otros.insert(f);
            nCheck* marca = nullptr;
            for (QWidget* p = f; p && !marca; p = p->parentWidget()) marca = qobject_cast<nCheck*>(p);
            if (marca && !marca->Value()) QTest::keyClick(f, Qt::Key_Space);
            QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
            continue;
        }
        const bool enCelda = t && t == g->textEditor();
        const long col = enCelda ? g->editCol() : 0;
        if (!t || (enCelda ? columnas.contains(col) : cajas.contains(t))) break;
        if (enCelda) columnas.insert(col);
        else cajas.insert(t);
        Muestra m = muestra(t, vuelta);
        if (fecha.isValid() && t->Edit() == nText::fecha) {
            m.teclas = fecha.toString(QStringLiteral("ddMMyyyy"));
            m.esperado = fecha.toString(QStringLiteral("dd/MM/yyyy"));
            m.igual = [fecha](const QVariant& v) { return v.toDate() == fecha; };
        }
        // nothing to type in the row's last box (a catalogue the company leaves empty): the row
        // stays open with what it took
        const bool ultimaDeRenglon = enCelda ? ultimaDeTexto(col) : ultimaCaja(g, t, w);
        if ((m.teclas.isEmpty() || t->Edit() == nText::Seleccion) && ultimaDeRenglon && !escritas.isEmpty()) return escritas;
        if (m.teclas.isEmpty() || t->Edit() == nText::Seleccion) {
            QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
            continue;
        }
        if (enCelda ? ultimaDeTexto(col) : ultimaCaja(g, t, w) && !m.teclas.contains(QLatin1Char('\t'))) {
            QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(kvtest::foco(), m.teclas);
            escritas << m;
            return escritas;
        }
        const qsizetype antesCaja = avisos();
        kvtest::tecleaAqui(m.teclas, Qt::Key_Tab);
        if (!qEnvironmentVariableIsEmpty("KV_BARRIDO_VENTANA"))
            std::cout << "    " << (enCelda ? QStringLiteral("celda %1").arg(col) : nombre(t, w)).toStdString() << " <- " << m.teclas.toStdString()
                      << ": abierto " << (pg && g->isRowEdit()) << " renglón " << (pg ? g->Row() : 0) << " foco "
                      << (cajaEnFoco() ? nombre(cajaEnFoco(), w).toStdString() : std::string("-")) << avisosDesde(antesCaja).toStdString() << '\n';
        // (the grid's cell editor is one box for every cell: refused, it stays on the same column)
        const auto sigue = [&] { return pg && g->isRowEdit() && cajaEnFoco() == t && (!enCelda || g->editCol() == col); };
        if (sigue()) {
            // refused (the window said why): the box is left empty instead
            QTest::keyClick(kvtest::foco(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(kvtest::foco(), Qt::Key_Backspace);
            QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
            if (sigue()) return {};
            continue;
        }
        escritas << m;
    }
    // the window refused the cells left (or has none for this row): still open, what it took is
    // the row typed
    if (pg && g->isRowEdit() && g->Row() == fila) return escritas;
    return {};
}

// The grid's rows as text, the open one left out: what a change of record would refill.
QStringList filasDe(nGrid* g)
{
    QStringList filas;
    for (long r = 1; r <= g->Rows() && r <= 200; ++r) {
        if (g->isRowEdit() && r == g->Row()) continue;
        QStringList c;
        for (long k = 1; k <= g->Cols(); ++k) c << g->TextMatrix(r, k).toString();
        filas << c.join(QChar(0x1f));
    }
    return filas;
}

// The ways a record bar leaves or saves the record shown while a row of it is still being typed:
// its buttons, after which it asks "Desea actualizar Registro ?" (answered Sí or No), a key typed
// into the window's key box, and "Cancelar". guarda: the record is saved with its row.
struct Camino {
    const char* nombre;
    int boton; // 0: a key typed into the key box
    int respuesta;
    bool guarda;
};
const Camino kCaminos[] = {
    {"Siguiente, Sí", 7, kv::vbOK, true},
    {"Anterior, No", 6, kv::vbCancel, false},
    {"Último, Sí", 8, kv::vbOK, true},
    {"Primero, No", 5, kv::vbCancel, false},
    {"Alta, Sí", 2, kv::vbOK, true},
    {"Localizar, Sí", 9, kv::vbOK, true},
    {"clave tecleada, Sí", 0, kv::vbOK, true},
    {"clave tecleada, No", 0, kv::vbCancel, false},
    {"Cancelar", 11, 0, false},
};
int g_caminos = 0, g_sinCambio = 0;
QStringList g_sinCaminos;
QMap<QString, QStringList> g_conCaminos; // grid -> the ways tried on it

// The window's key box: its bar's, or the employee's of a window that moves its bar itself.
nText* cajaClave(QWidget* w, nBarra* b)
{
    if (nText* k = b->keyField(); k && alcanzable(k, w)) return k;
    for (nText* t : w->findChildren<nText*>())
        if (alcanzable(t, w) && t->objectName().compare(QLatin1String("ntxtEmpCve"), Qt::CaseInsensitive) == 0) return t;
    return nullptr;
}

// Whether a changed row holds a value es() accepts.
bool tieneValor(const Cambio& c, const std::function<bool(const QVariant&)>& es)
{
    for (const QVariant& v : c.valores)
        if (es(v)) return true;
    return false;
}

// Each way the window's bar leaves a record, tried with the grid's row typed afresh and left
// open: saved, the row is stored with the record it was typed in; dropped, it is stored nowhere;
// either way no row stays open, and a "Grabar" on the record shown next stores none of it.
void caminosDeRegistro(const QString& id, QWidget* w, nGrid* g, QStringList& fallas)
{
    const QString rejilla = nombre(g, w);
    const QPointer<nGrid> pg(g);
    nBarra* b = nullptr;
    for (nBarra* x : w->findChildren<nBarra*>())
        if (x->isVisibleTo(w) && (x->buttonEnabled(7) || x->buttonEnabled(2))) b = x;
    if (!b) return;
    const QPointer<nBarra> pb(b);
    int vuelta = 0;
    for (const Camino& c : kCaminos) {
        if (!pg || !pb) return;
        tecleaFechaDeVentana(id, w);
        if (!pg || !pb) return;
        const QString que = QStringLiteral("%1: %2: \"%3\" con el renglón abierto").arg(id, rejilla, QString::fromUtf8(c.nombre));
        nText* clave = c.boton ? nullptr : cajaClave(w, b);
        if (c.boton ? !b->buttonEnabled(c.boton) : !clave) continue;
        // another key than the record's, for the key box
        QString otra;
        if (clave)
            for (const QString& k : clavesDe(clave, 3))
                if (k.toDouble() != clave->Text().toDouble()) {
                    otra = k;
                    break;
                }
        if (clave && otra.isEmpty()) continue;
        // the record's key: its key box's, or the bar's record
        nText* suya = clave ? clave : cajaClave(w, b);
        const QString registro = suya ? suya->Text().toString().trimmed() : QString::number(b->Registro());
        const QList<Muestra> escritas = tecleaAbierto(id, w, g, ++vuelta);
        if (!pg || !pb) return;
        if (escritas.isEmpty() || (c.boton == 11 && !b->Modificado())) {
            // (with the record unchanged "Cancelar" is "Regresar", which closes the window)
            if (escritas.isEmpty())
                g_sinCaminos << QStringLiteral("%1: %2: %3: the row ended or was refused before its last box").arg(id, rejilla, QString::fromUtf8(c.nombre));
            if (g->isRowEdit()) g->CancelEdit(true);
            b->setModificado(false);
            continue;
        }
        const Foto antes = foto();
        const QStringList filasAntes = filasDe(g);
        if (c.respuesta) g_avisos->queue(c.respuesta);
        const qsizetype antesCamino = avisos();
        if (clave) kvtest::teclea(clave, otra);
        else QTest::mouseClick(b, Qt::LeftButton, {}, b->buttonRect(c.boton).center());
        QApplication::processEvents();
        g_avisos->dropAnswers();
        if (!pg || !pb) return;
        ++g_caminos;
        g_conCaminos[QStringLiteral("%1: %2").arg(id, rejilla)] << QString::fromUtf8(c.nombre);
        QList<Cambio> cambios;
        const Foto despues = foto(&cambios, &antes);
        if (!qEnvironmentVariableIsEmpty("KV_BARRIDO_VENTANA")) {
            std::cout << "  " << c.nombre << " en " << registro.toStdString() << (clave ? " clave " + otra.toStdString() : std::string())
                      << ":" << avisosDesde(antesCamino).toStdString() << '\n';
            for (const Cambio& k : std::as_const(cambios)) {
                QStringList v;
                for (const QVariant& x : k.valores) v << x.toString();
                std::cout << "    cambió " << k.tabla.toStdString() << ": " << v.join(QLatin1Char('|')).toStdString() << '\n';
            }
        }
        if (clave && cambios.isEmpty() && g->isRowEdit() && !avisosDesde(antesCamino).contains(QStringLiteral("Desea actualizar Registro")) &&
            filasDe(g) == filasAntes) {
            // the box moved no record: the window's rows and the row being typed stay as they were
            g_sinCaminos << QStringLiteral("%1: %2: %3: the box %4 is no key of the record shown").arg(id, rejilla, QString::fromUtf8(c.nombre), nombre(clave, w));
            g->CancelEdit(true);
            b->setModificado(false);
            continue;
        }
        // Sí saves only a record the row changed: a row typed as the record already held it is
        // asked about by no one, and stored nowhere
        const bool pregunto = avisosDesde(antesCamino).contains(QStringLiteral("Desea actualizar Registro"));
        // a grid the record's save keeps out of the company's tables: its row is stored nowhere
        bool aparte = false;
        for (const NoGuardada& e : kNoGuardadas)
            aparte = aparte || (id.startsWith(QLatin1String(e.ventana)) && rejilla.endsWith(QLatin1String(e.rejilla)));
        const bool guarda = c.guarda && pregunto && !aparte;
        if (c.respuesta && !pregunto) ++g_sinCambio;
        QStringList fuera;
        for (const Muestra& m : escritas) {
            bool esta = false;
            for (const Cambio& k : std::as_const(cambios)) esta = esta || enFila(m, k);
            if (esta != guarda) fuera << QStringLiteral("\"%1\"").arg(m.esperado);
        }
        bool abierto = false;
        for (nGrid* x : w->findChildren<nGrid*>()) abierto = abierto || x->isRowEdit();
        // the bar's own question tells the clerk nothing of why a row was not stored
        const auto noGuardo = [&](const QString& falla) {
            QString dijo = avisosDesde(antesCamino);
            dijo.remove(QStringLiteral(" [Desea actualizar Registro ?]"));
            if (dijo.isEmpty()) fallas << falla;
            else g_rechazos << falla + dijo;
        };
        if (abierto) noGuardo(que + QStringLiteral(": un renglón sigue abierto"));
        else if (!fuera.isEmpty() && guarda) noGuardo(que + QStringLiteral(": la base no guardó %1").arg(fuera.join(QStringLiteral(", "))));
        else if (!fuera.isEmpty())
            fallas << que + QStringLiteral(": la base guardó %1, que se dejó").arg(fuera.join(QStringLiteral(", ")));
        else if (guarda && registro.toDouble() != 0) {
            // stored with the record it was typed in: a row holding what was typed holds its key
            bool propio = false;
            for (const Cambio& k : std::as_const(cambios))
                if (enFila(escritas.first(), k) &&
                    tieneValor(k, [&](const QVariant& v) { return v.toString().trimmed().toDouble() == registro.toDouble(); }))
                    propio = true;
            if (!propio) fallas << que + QStringLiteral(": lo guardó sin la clave %1 del registro en que se tecleó").arg(registro);
        }
        for (nGrid* x : w->findChildren<nGrid*>())
            if (x->isRowEdit()) x->CancelEdit(true);
        // nothing of the row is left to be stored into the record shown now
        b->setModificado(false);
        if (b->buttonEnabled(10)) {
            const qsizetype antesGrabar = avisos();
            QTest::mouseClick(b, Qt::LeftButton, {}, b->buttonRect(10).center());
            QApplication::processEvents();
            if (!pg || !pb) return;
            QList<Cambio> luego;
            foto(&luego, &despues);
            QStringList otro;
            for (const Muestra& m : escritas)
                for (const Cambio& k : std::as_const(luego))
                    if (enFila(m, k)) otro << QStringLiteral("\"%1\" en %2").arg(m.esperado, k.tabla);
            if (!otro.isEmpty())
                fallas << que + QStringLiteral(": el \"Grabar\" siguiente guardó en otro registro %1").arg(otro.join(QStringLiteral(", "))) +
                              avisosDesde(antesGrabar);
        }
        // a new record of a window that reads stored ones only (an employee's captures) may keep
        // showing the record before it: the next way starts again on a stored record
        if (c.boton == 2 && b->buttonEnabled(5)) {
            b->setModificado(false);
            QTest::mouseClick(b, Qt::LeftButton, {}, b->buttonRect(5).center());
            QApplication::processEvents();
            if (!pg || !pb) return;
        }
    }
}

} // namespace teclea

TEST(Ventanas, CadaCajaDeCadaVentanaLeeLoQueSeTeclea)
{
    using namespace teclea;
    kv::Registro registro;
    ASSERT_NO_FATAL_FAILURE(kvtest::registraAreas(registro));
    kvtest::MsgBoxRecorder boxes;
    MDIMain main;
    ASSERT_NO_FATAL_FAILURE(kvtest::entraDemo(main));
    kvtest::CierraModales modales;
    g_avisos = &boxes;

    QStringList fallas, barridas;
    // KV_BARRIDO_VENTANA: one window only, to look at it
    const QString solo = qEnvironmentVariable("KV_BARRIDO_VENTANA");
    QMap<QString, QSet<QString>> vistas; // window -> boxes already typed into (over its tab pages)
    int cajas = 0, celdas = 0, rejillas = 0;
    const Capturas::Recorrido r = Capturas::Recorrer([&](const Capturas::Vista& vista, QWidget* w) {
        const QString id = vista.nombre();
        const QString ventana = vista.edicion ? QStringLiteral("%1-%2").arg(vista.id).arg(vista.edicion) : vista.id;
        QPointer<QWidget> v(w);
        if (!solo.isEmpty() && vista.id != solo) return;
        g_hora = 0;
        revisaDiaCero(id, w, fallas);
        QList<QPointer<nText>> lista;
        for (nText* t : w->findChildren<nText*>())
            if (alcanzable(t, w)) lista << t;
        int aqui = 0, rejAqui = 0;
        for (int i = 0; i < lista.size(); ++i) {
            nText* t = lista.at(i);
            if (!v || !t || !alcanzable(t, v)) continue;
            const QString caja = nombre(t, v);
            if (vistas[ventana].contains(caja)) continue;
            vistas[ventana].insert(caja);
            if (excluida(ventana, t, caja)) continue;
            Muestra m = muestra(t);
            if (auto* cuenta = qobject_cast<nCuenta*>(t->parentWidget()); cuenta && t->Edit() == nText::nivel) {
                // an account typed a level a line: its first level takes the whole code
                for (nText* n : cuenta->findChildren<nText*>()) vistas[ventana].insert(nombre(n, v));
                const QStringList claves = clavesDe(t, 500);
                QString k;
                for (const QString& c : claves)
                    if (c.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() == cuenta->MaxNivel()) {
                        k = c;
                        break;
                    }
                if (k.isEmpty()) continue;
                m.teclas = k.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char('\t'));
                m.esperado = k;
                const QPointer<nCuenta> pc(cuenta);
                m.igual = [k, pc](const QVariant&) { return pc && pc->Cuenta().simplified() == k; };
                t = cuenta->findChildren<nText*>().value(0, t);
            }
            if (m.teclas.isEmpty()) continue;
            const Qt::Key salida = (cajas % 2) ? Qt::Key_Return : Qt::Key_Tab;
            const qsizetype antes = avisos();
            const QString tipo = clase(t->Edit());
            if (!kvtest::teclea(t, m.teclas, salida)) {
                fallas << QStringLiteral("%1: %2 (%3) no toma el foco").arg(id, caja, tipo);
                continue;
            }
            ++cajas;
            ++aqui;
            if (!t) {
                fallas << QStringLiteral("%1: %2 (%3) desapareció al dejarla").arg(id, caja, tipo);
                continue;
            }
            const QVariant leido = t->Text();
            if (!m.igual(leido))
                noLeido(fallas, QStringLiteral("%1: %2 (%3, salida %4): tecleado \"%5\", lee \"%6\"")
                                    .arg(id, caja, tipo, salida == Qt::Key_Tab ? QStringLiteral("Tab") : QStringLiteral("Enter"),
                                         m.esperado, leido.toString()),
                        antes);
            if (t->Edit() == nText::fecha && t->CurrentText().contains(kDiaCero))
                fallas << QStringLiteral("%1: %2 muestra el día cero").arg(id, caja);
        }
        if (v) {
            // the grids of every tab page, each once
            for (nGrid* g : v->findChildren<nGrid*>()) {
                if (!v) break;
                if (!deCaptura(g, v) || excluida(ventana, g, nombre(g, v))) continue;
                const QString rejilla = QStringLiteral("rejilla:") + nombre(g, v);
                if (vistas[ventana].contains(rejilla)) continue;
                vistas[ventana].insert(rejilla);
                tecleaRejilla(id, v, g, fallas, celdas);
                ++rejillas;
                ++rejAqui;
            }
        }
        if (v) {
            // nothing typed here is saved: the window closes without asking
            for (nBarra* b : v->findChildren<nBarra*>()) b->setModificado(false);
            if (QWidget* f = QApplication::focusWidget(); f && v->isAncestorOf(f)) v->setFocus();
        }
        if (vista.pestana.isEmpty() || aqui > 0 || rejAqui > 0)
            barridas << QStringLiteral("%1 (%2 cajas%3)").arg(id).arg(aqui).arg(rejAqui ? QStringLiteral(", %1 rejillas").arg(rejAqui) : QString());
    });
    main.close();
    std::cout << "Ventanas barridas (" << barridas.size() << "), " << cajas << " cajas tecleadas, " << rejillas
              << " rejillas abiertas por Enter, " << celdas << " celdas tecleadas, " << g_grabadas << " renglones grabados:\n";
    for (const QString& b : barridas) std::cout << "  " << b.toStdString() << '\n';
    std::cout << "Rejillas grabadas con el renglón abierto (" << g_grabadasAbiertas << "), rejillas vacías que iniciaron un renglón ("
              << g_iniciadas << "):\n";
    for (const QString& b : std::as_const(g_guardadasAbiertas)) std::cout << "  " << b.toStdString() << '\n';
    std::cout << "Rejillas grabadas con el renglón abierto que la base guardó, por sus tablas (" << g_guardadasEnBase.size() << ", "
              << g_msFotos << " ms leyendo la base):\n";
    for (const QString& b : std::as_const(g_guardadasEnBase)) std::cout << "  " << b.toStdString() << '\n';
    std::cout << "Rejillas grabadas fuera de la base, por su motivo (" << g_noGuardadas.size() << "):\n";
    for (const QString& b : std::as_const(g_noGuardadas)) std::cout << "  " << b.toStdString() << '\n';
    std::cout << "Rejillas tecleadas no grabadas con el renglón abierto, por su motivo (" << g_noAbiertas.size() << "):\n";
    for (const QString& b : std::as_const(g_noAbiertas)) std::cout << "  " << b.toStdString() << '\n';
    std::cout << "Rejillas vacías que no inician un renglón, por su motivo (" << g_sinRenglon.size() << "):\n";
    for (const QString& b : std::as_const(g_sinRenglon)) std::cout << "  " << b.toStdString() << '\n';
    std::cout << "Valores que la ventana rechazó diciendo por qué (" << g_rechazos.size() << "):\n";
    for (const QString& b : std::as_const(g_rechazos)) std::cout << "  " << b.toStdString() << '\n';
    g_avisos = nullptr;
    for (const QString& n : r.registradas)
        if (!r.abiertas.contains(n)) fallas << n + QStringLiteral(": no abre");
    EXPECT_GE(r.abiertas.size(), 10);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.size() << " fallas:\n" << fallas.join(QLatin1Char('\n')).toStdString();
}

namespace {

// The demo company of the clerk's walks on each engine, in a main window of a 1366x768 screen.
kvbench::Empresa demoDeRenglones()
{
    kvbench::Empresa datos;
    datos.empleados = 12;
    datos.inicio = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    datos.dias = 7;
    return datos;
}

class RenglonAbierto : public kvtest::DemoEnMotor {
protected:
    RenglonAbierto() : DemoEnMotor("renglon", demoDeRenglones(), QSize(1366, 768 - 40 - 30)) {}
};

// Each capture grid of a window with a record bar: its row typed open again for each way the bar
// leaves the record (see caminosDeRegistro) is stored with the record it was typed in, or
// nowhere, and never reaches the record shown next.
TEST_P(RenglonAbierto, CadaRenglonAbiertoQuedaEnSuRegistro)
{
    using namespace teclea;
    kvtest::CierraModales modales;
    g_avisos = boxes.get();
    g_caminos = 0;
    g_sinCambio = 0;
    g_sinCaminos.clear();
    g_conCaminos.clear();
    g_rechazos.clear();
    g_tablas.clear();
    QStringList fallas;
    const QString solo = qEnvironmentVariable("KV_BARRIDO_VENTANA");
    QSet<QString> vistas;
    Capturas::Recorrer([&](const Capturas::Vista& vista, QWidget* w) {
        const QString ventana = vista.edicion ? QStringLiteral("%1-%2").arg(vista.id).arg(vista.edicion) : vista.id;
        QPointer<QWidget> v(w);
        if (!solo.isEmpty() && vista.id != solo) return;
        for (nGrid* g : w->findChildren<nGrid*>()) {
            if (!v) break;
            const QString rejilla = ventana + QLatin1Char(':') + nombre(g, v);
            if (!deCaptura(g, v) || excluida(ventana, g, nombre(g, v)) || vistas.contains(rejilla)) continue;
            vistas.insert(rejilla);
            caminosDeRegistro(vista.nombre(), v, g, fallas);
        }
        if (v) {
            for (nBarra* b : v->findChildren<nBarra*>()) b->setModificado(false);
            if (QWidget* f = QApplication::focusWidget(); f && v->isAncestorOf(f)) v->setFocus();
        }
    });
    g_avisos = nullptr;
    std::cout << "Renglones abiertos dejados por la barra de su registro (" << g_caminos << " caminos, " << g_sinCambio
              << " sin pregunta: el renglón tecleado no cambió el registro); rejillas en que no se tecleó abierto (" << g_sinCaminos.size() << "):\n";
    for (const QString& b : std::as_const(g_sinCaminos)) std::cout << "  " << b.toStdString() << '\n';
    std::cout << "Rejillas con el renglón abierto dejado por su barra (" << g_conCaminos.size() << "):\n";
    for (auto it = g_conCaminos.cbegin(); it != g_conCaminos.cend(); ++it)
        std::cout << "  " << it.key().toStdString() << ": " << it.value().join(QStringLiteral(", ")).toStdString() << '\n';
    std::cout << "Valores que la ventana rechazó diciendo por qué (" << g_rechazos.size() << "):\n";
    for (const QString& b : std::as_const(g_rechazos)) std::cout << "  " << b.toStdString() << '\n';
    EXPECT_GT(g_caminos, 20);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.size() << " fallas:\n" << fallas.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, RenglonAbierto, ::testing::Values(kvtest::Engine::Sqlite, kvtest::Engine::Postgres), kvtest::engineName);

} // namespace
