/*
 * Edits one line of a print format in place, one cell at a time. abrePaso copies a cell of the
 * line into the text; typing, list keys and clicks change that text; adelante checks it, stores it
 * in the line and asks siguiente for the next step that the code's capture type uses. After the
 * last step completa opens the following line, so editing runs on until it is cancelled, which
 * puts back the copy taken by inicia. The rows belong to the caller and are changed directly, so
 * they must not be reordered from outside during an edit.
 */
#include "personnel/EditorLineaFormato.h"

namespace kv::personnel {

using formato::Linea;
using formato::valor;

namespace {
// Zero and negative values count as an empty cell: 12 shows as 12, 0 as no text.
QString editorCreCelda(int v)
{
    return v > 0 ? QString::number(v) : QString();
}

// Spaces pass, and so does an empty text, so both are handled as a number and not as search words.
// The limit of 128 leaves out the digits of other scripts, which isDigit accepts.
bool editorCreSoloDigitos(const QString& t)
{
    for (const QChar c : t)
        if (!(c == QLatin1Char(' ') || (c.isDigit() && c.unicode() < 128))) return false;
    return true;
}
} // namespace

// Keeps a reference, so the list must outlive the editor.
EditorLineaFormato::EditorLineaFormato(QList<Linea>& filas) : m_filas(filas) {}

const QStringList& EditorLineaFormato::listaVariables()
{
    // Built once, at the first call. The code sits in the first three characters, which the other
    // methods cut off with left(3): code 5 becomes 1005, then 05 and two spaces, while 100 fills
    // all three places.
    static const QStringList l = [] {
        QStringList r;
        for (const formato::Variable& v : formato::variables())
            r.append(QString::number(v.codigo + 1000).right(2) + QStringLiteral("  ") + v.etiqueta);
        for (int c = 100; c <= 113; ++c) r.append(QString::number(c) + QLatin1Char(' ') + formato::textoComando(c));
        return r;
    }();
    return l;
}

void EditorLineaFormato::inicia(int fila)
{
    if (fila < 0 || fila >= m_filas.size()) return;
    m_editando = true;
    m_fila = fila;
    // The copy is taken before the first step opens, since from then on the steps write into the
    // row itself.
    m_guardada = m_filas[fila];
    abrePaso(Paso::Id);
}

void EditorLineaFormato::insertaEInicia(int fila)
{
    // Here fila may equal the size, which appends. inicia refuses that index, so the row has to
    // exist before it is called.
    if (fila < 0 || fila > m_filas.size()) return;
    m_filas.insert(fila, Linea{});
    m_insertar = true;
    inicia(fila);
}

void EditorLineaFormato::cancela()
{
    if (!m_editando) return;
    m_filas[m_fila] = m_guardada;
    // An inserted row disappears as a whole. Rows completed earlier in the same run of insertions
    // stay, because m_fila is the current one only.
    if (m_insertar) m_filas.removeAt(m_fila);
    m_verVariables = m_verOpciones = false;
    m_editando = m_insertar = false;
    m_texto.clear();
}

int EditorLineaFormato::longitudMaxima() const
{
    // Thirty characters leave room for search words and not just a code; a mask may be as long as
    // the line's length.
    switch (m_paso) {
    case Paso::Id: return 30;
    case Paso::Mascarilla: return m_editando ? m_filas[m_fila].lon : 0;
    default: return 3;
    }
}

void EditorLineaFormato::abrePaso(Paso p)
{
    // Set before the lists are filled, because busca, called by llenaOpciones, looks at the step.
    m_paso = p;
    m_verVariables = m_verOpciones = false;
    const Linea& l = m_filas[m_fila];
    switch (p) {
    case Paso::Id: m_texto = editorCreCelda(l.id); break;
    case Paso::Op: m_texto = editorCreCelda(l.op); break;
    case Paso::Ini:
        // If the previous line starts at 10 with length 5, a blank start is proposed as 15. It is
        // only text until adelante stores it.
        m_texto = editorCreCelda(l.ini);
        // A blank start on a later line follows the previous line.
        if (l.ini <= 0 && m_fila >= 1) m_texto = QString::number(m_filas[m_fila - 1].ini + m_filas[m_fila - 1].lon);
        break;
    case Paso::Long: m_texto = editorCreCelda(l.lon); break;
    case Paso::Mascarilla: m_texto = l.mascarilla; break;
    }
    // What the text box does when it takes the focus.
    if (p == Paso::Id) m_verVariables = true;
    else if (p == Paso::Op) llenaOpciones();
}

void EditorLineaFormato::llenaOpciones()
{
    const int tipo = formato::tipoCaptura(m_filas[m_fila].id);
    // Types without a pick list leave the old entries in m_opciones, which is why tecla also asks
    // m_verOpciones.
    if (tipo != 2 && tipo != 4) return;
    m_opciones.clear();
    m_selOpcion = -1;
    if (tipo == 2) {
        const QStringList& m = formato::mascarasFecha();
        // Adding 101 and keeping two digits numbers the entries from 01: index 0 gives 101, then
        // 01.
        for (int i = 0; i < m.size(); ++i) m_opciones.append(QString::number(101 + i).right(2) + QStringLiteral(" - ") + m[i]);
    } else {
        const QStringList o = formato::opcionesDe(m_filas[m_fila].id);
        for (int i = 0; i < o.size(); ++i)
            m_opciones.append(QString::number(101 + i).right(2) + QLatin1Char(' ') + (i == 0 ? o[i] : o[i].trimmed()));
        m_numOpciones = int(o.size());
    }
    busca();
    m_verOpciones = true;
}

void EditorLineaFormato::escribe(const QString& texto)
{
    if (!m_editando) return;
    // A maximum of 0 (a mask without a length) leaves typing unlimited, as the text box does.
    const int maximo = longitudMaxima();
    m_texto = maximo > 0 ? texto.left(maximo) : texto;
    busca();
}

void EditorLineaFormato::busca()
{
    // While tecla copies the selected entry into the text, a search must not move the selection.
    if (m_eco) return;
    const QString t = m_texto.trimmed().toUpper();
    if (m_paso == Paso::Id) {
        const QStringList& l = listaVariables();
        if (t.isEmpty()) {
            m_selVariable = -1;
        } else if (editorCreSoloDigitos(t)) {
            // Both sides are compared as numbers, so 5 finds the entry that starts with 05.
            for (int i = 0; i < l.size(); ++i)
                if (valor(l[i].left(3)) == valor(t)) {
                    m_selVariable = i;
                    break;
                }
        } else {
            const QStringList palabras = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (int i = 0; i < l.size(); ++i) {
                bool todas = true;
                // All typed words must occur in the entry, in whatever order and case; the first
                // such entry is taken.
                for (const QString& p : palabras) todas = todas && l[i].contains(p, Qt::CaseInsensitive);
                if (todas) {
                    m_selVariable = i;
                    break;
                }
            }
        }
    } else if (m_paso == Paso::Op) {
        m_selOpcion = -1;
        if (t.isEmpty()) return;
        for (int i = 0; i < m_opciones.size(); ++i)
            if (valor(m_opciones[i].left(2)) == valor(t)) {
                m_selOpcion = i;
                break;
            }
    }
}

bool EditorLineaFormato::tecla(Tecla k)
{
    if (!m_editando) return false;
    const bool enVariables = m_paso == Paso::Id;
    if (!enVariables && !(m_paso == Paso::Op && m_verOpciones)) return false;
    const int total = int(enVariables ? listaVariables().size() : m_opciones.size());
    if (total == 0) return true;
    int& sel = enVariables ? m_selVariable : m_selOpcion;
    int nueva = sel;
    switch (k) {
    // Moves stop at the ends. With no selection, -1, Down gives 0; with 10 entries a page down
    // from 5 gives min(13, 9) = 9.
    case Tecla::Abajo: nueva = std::min(sel + 1, total - 1); break;
    case Tecla::Arriba: nueva = std::max(sel - 1, 0); break;
    case Tecla::AvPag: nueva = std::min(sel + 8, total - 1); break;
    case Tecla::RePag: nueva = std::max(sel - 8, 0); break;
    case Tecla::CtrlInicio: nueva = 0; break;
    case Tecla::CtrlFin: nueva = total - 1; break;
    }
    if (nueva != sel) {
        m_eco = true;
        sel = nueva;
        m_texto = enVariables ? listaVariables()[nueva].left(3).trimmed() : m_opciones[nueva].left(2).trimmed();
        m_eco = false;
    }
    return true;
}

EditorLineaFormato::Resultado EditorLineaFormato::clicVariable(int indice)
{
    if (!m_editando || m_eco || m_paso != Paso::Id || indice < 0 || indice >= listaVariables().size())
        return Resultado::Nada;
    const QString& e = listaVariables()[indice];
    m_selVariable = indice;
    linea().id = valor(e.left(3));
    linea().identificacion = e.mid(3);
    // adelante reads the code from the text, so a click passes the same checks as typed input.
    m_texto = QString::number(linea().id);
    return adelante();
}

EditorLineaFormato::Resultado EditorLineaFormato::clicOpcion(int indice)
{
    if (!m_editando || m_eco || m_paso != Paso::Op || indice < 0 || indice >= m_opciones.size()) return Resultado::Nada;
    const QString& e = m_opciones[indice];
    m_selOpcion = indice;
    linea().op = valor(e.left(2));
    // For types 2 and 4 adelante replaces this mask with the list's own text once it accepts the
    // option number.
    linea().mascarilla = e.mid(5);
    m_texto = QString::number(linea().op);
    return adelante();
}

void EditorLineaFormato::avisa(const QString& t)
{
    if (aviso) aviso(t);
}

EditorLineaFormato::Resultado EditorLineaFormato::rechaza()
{
    if (beep) beep();
    // The text box keeps the focus, so its list is shown again.
    if (m_paso == Paso::Id) m_verVariables = true;
    else if (m_paso == Paso::Op) m_verOpciones = formato::tipoCaptura(linea().id) == 2 || formato::tipoCaptura(linea().id) == 4;
    return Resultado::Rechazo;
}

EditorLineaFormato::Resultado EditorLineaFormato::atras()
{
    if (!m_editando || !puedeModificar || m_dialogo) return Resultado::Nada;
    m_verVariables = m_verOpciones = false;
    const int t = formato::tipoCaptura(linea().id);
    // Each test works on the result of the one before, so their order matters: from Ini with type
    // 0, s is 1 and the last test makes it 0, back to the code. Text typed in the step being left
    // is dropped, as abrePaso reloads from the line.
    int s = int(m_paso) - 1;
    if (m_paso == Paso::Mascarilla && t != 2 && t != 5) s = 2;
    if (s == 2 && (t == 5 || t == 9)) s = 1;
    if (s == 1 && (t == 5 || t < 2)) s = 0;
    if (s < 0) {
        cancela();
        return Resultado::Cancelado;
    }
    abrePaso(Paso(s));
    return Resultado::Paso;
}

EditorLineaFormato::Resultado EditorLineaFormato::adelante()
{
    if (!m_editando || !puedeModificar || m_dialogo) return Resultado::Nada;
    m_verVariables = m_verOpciones = false;
    Linea& l = linea();
    const int paso = int(m_paso);
    if (m_paso == Paso::Id) {
        const QString t = m_texto.trimmed();
        int codigo;
        // A typed word takes the entry the search selected.
        if (!editorCreSoloDigitos(t) && m_selVariable > 0) {
            codigo = valor(listaVariables()[m_selVariable].left(3));
            m_texto = QString::number(codigo);
        } else {
            codigo = valor(t);
        }
        if (codigo >= 1 && codigo <= 99 && formato::variable(codigo)) {
            l.id = codigo;
            l.identificacion = formato::nombreParametro(codigo).section(QLatin1Char('>'), 0, 0);
        } else if (codigo >= 100 && codigo <= 113) {
            l.id = codigo;
            l.identificacion = formato::textoComando(codigo);
        } else {
            return rechaza();
        }
        const int tipo = formato::tipoCaptura(codigo);
        // Code 112 keeps its font in the mask, which also presets the dialog. The line is then
        // complete at once, without visiting the other cells.
        if (codigo == 112) {
            formato::Fuente f;
            if (!l.mascarilla.trimmed().isEmpty()) f = formato::Fuente::lee(l.mascarilla);
            if (!pideFuente || !pideFuente(f) || f.nombre.trimmed().isEmpty()) {
                avisa(QStringLiteral("DEBE DE ESPECIFICAR UNA FUENTE."));
                m_verVariables = true;
                return Resultado::Rechazo;
            }
            l.mascarilla = f.texto();
            l.ini = l.lon = 0;
            return completa();
        }
        if (codigo == 21 || codigo == 22) {
            // Cleared before the dialog opens, because it receives the line itself and can fill
            // these cells.
            l.op = l.ini = l.lon = 0;
            if (codigo == 21 && (!carpetaFotos || carpetaFotos().trimmed().isEmpty())) {
                avisa(QStringLiteral("No se ha definido el directorio de fotografías del empleado."));
                m_verVariables = true;
                return Resultado::Rechazo;
            }
            // While the flag is set adelante and atras do nothing. Otherwise completa could insert
            // rows while the dialog still holds a reference to this one.
            m_dialogo = true;
            const bool aceptado = dialogoImagen && dialogoImagen(codigo, l);
            m_dialogo = false;
            if (aceptado) return completa();
            m_verVariables = true;
            return Resultado::Rechazo;
        }
        // A line whose code changed must not keep cells that the new type does not use. Type 5
        // loses option, start and mask, and its length too unless the code is 100.
        if (tipo == 0 || tipo == 1 || tipo == 5 || tipo == 9) l.op = 0;
        if (tipo == 5 || tipo > 6) l.ini = 0;
        if ((tipo == 2 || tipo == 5 || tipo > 6) && codigo != 100) l.lon = 0;
        if (tipo == 1 || tipo == 5 || tipo == 7 || tipo == 8) l.mascarilla.clear();
        return siguiente(paso, tipo, codigo);
    }
    const int tipo = formato::tipoCaptura(l.id);
    const int v = valor(m_texto);
    switch (m_paso) {
    case Paso::Op:
        if (tipo == 2) {
            if (v < 1 || v > 13) return rechaza();
            l.op = v;
            l.mascarilla = formato::mascarasFecha().at(v - 1);
        } else if (tipo == 4) {
            const QStringList o = formato::opcionesDe(l.id);
            // The number must fit both the list shown and the one just read, or at(v - 1) could
            // run past the end.
            if (v < 1 || v > m_numOpciones || v > o.size()) return rechaza();
            l.op = v;
            l.mascarilla = o.at(v - 1);
        }
        break;
    case Paso::Ini: l.ini = v > 0 ? v : 0; break;
    case Paso::Long: l.lon = v > 0 ? v : 0; break;
    case Paso::Mascarilla: l.mascarilla = m_texto; break;
    case Paso::Id: break;
    }
    return siguiente(paso, tipo, l.id);
}

EditorLineaFormato::Resultado EditorLineaFormato::siguiente(int s, int t, int c)
{
    // The tests cascade upwards. Type 1 after the code goes from 1 to 2, the start; after the
    // length, 4 becomes 5 and the line is complete. Code 100 still stops at the length.
    int n = s + 1;
    if (n == 1 && (t == 0 || t == 1 || t == 5 || t == 9)) n = 2;
    if (n == 2 && (t == 5 || t >= 7)) n = 3;
    if (n == 3 && (t == 2 || t == 5 || t >= 7) && c != 100) n = 4;
    if (n == 4 && t != 0 && t != 6 && t != 9) n = 5;
    if (n >= 5) return completa();
    abrePaso(Paso(n));
    return Resultado::Paso;
}

EditorLineaFormato::Resultado EditorLineaFormato::completa()
{
    const int siguienteFila = m_fila + 1;
    const bool insertar = m_insertar;
    // Insertion goes on with another new row after this one. Ordinary editing adds a row only
    // behind the last, so a spare empty line remains.
    if (insertar) m_filas.insert(siguienteFila, Linea{});
    else if (m_fila == m_filas.size() - 1) m_filas.append(Linea{});
    // Closed while the callback runs, so the window sees no edit in progress; m_insertar is set
    // again afterwards so that inicia continues in the same mode.
    m_editando = false;
    if (lineaCompleta) lineaCompleta();
    m_insertar = insertar;
    inicia(siguienteFila);
    return Resultado::Completa;
}

} // namespace kv::personnel
