/*
 * Keeps a choice of groupers as one text, where position k holds "S" or "N" for key k, and reads
 * it against a table of names by key. The names come from the database through Leer or directly
 * through setCatalogo, and iniciar sets both the starting and the working text. Marking changes
 * only the working text, which listas splits into chosen and other groupers.
 */
#include "personnel/SeleccionAgrupadores.h"

#include "core/MsgBox.h"
#include "core/SqlEjecuta.h"

namespace kv::personnel {

bool SeleccionAgrupadores::Leer()
{
    QList<Entrada> grupos;
    // The order by key matters: setCatalogo takes the last entry's key as the highest.
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [CATALOGO AGRUPADORES] ORDER BY AGR_CVE"), {},
                                   {QStringLiteral("NOM_EMPLAGRUPAR"), QStringLiteral("Leer")});
    for (; !rs.eof(); rs.moveNext()) grupos << Entrada{int(rs.toLong(QStringLiteral("AGR_CVE"))), rs.text(QStringLiteral("AGR_DESC"))};
    setCatalogo(grupos);
    bool mayores = false;
    for (const Entrada& e : grupos) mayores = mayores || e.clave > 99;
    if (mayores)
        kv::MsgBox(QStringLiteral("Se encontrarón registros en el catálogo de agrupadores con una clave mayor a 99. Favor de revisar la "
                                  "información ya que el máximo permitido es de 99."),
                   kv::vbExclamation, QStringLiteral("Mensaje del sistema"));
    return !grupos.isEmpty();
}

void SeleccionAgrupadores::setCatalogo(const QList<Entrada>& grupos)
{
    // Old names go first, so a key missing from the new catalogue does not linger.
    for (QString& n : m_nombres) n.clear();
    m_maxima = 0;
    for (const Entrada& e : grupos) {
        if (e.clave >= 1 && e.clave <= 99) m_nombres[e.clave] = e.nombre;
        m_maxima = e.clave;
    }
}

void SeleccionAgrupadores::iniciar(const QString& seleccion)
{
    m_inicial = m_actual = seleccion;
}

void SeleccionAgrupadores::listas(QList<Entrada>& elegidos, QList<Entrada>& otros)
{
    elegidos.clear();
    otros.clear();
    if (m_actual.trimmed().isEmpty()) m_actual = ninguno();
    for (int i = 1; i <= 99; ++i) {
        if (m_nombres[i].isEmpty()) {
            // A gap below the highest key is skipped; an empty name past it ends the loop. With
            // keys 1 and 3 and the text "NNS", 3 is chosen, 1 goes to the others and the loop
            // stops at 4.
            if (i < m_maxima) continue;
            break;
        }
        const bool elegido = i <= m_actual.size() && m_actual.at(i - 1) == QLatin1Char('S');
        (elegido ? elegidos : otros) << Entrada{i, m_nombres[i]};
    }
    if (elegidos.isEmpty()) m_actual = ninguno();
}

void SeleccionAgrupadores::marcar(int clave, QChar valor)
{
    if (clave <= 0) return;
    // A stored text shorter than the key could not take it: it grows with "N" first.
    if (m_actual.size() < clave) m_actual = m_actual.leftJustified(clave, QLatin1Char('N'));
    // Only the key's own character changes, whatever a malformed text holds there.
    m_actual[clave - 1] = valor;
}

void SeleccionAgrupadores::agregar(int clave)
{
    marcar(clave, QLatin1Char('S'));
}

void SeleccionAgrupadores::quitar(int clave)
{
    marcar(clave, QLatin1Char('N'));
}

void SeleccionAgrupadores::agregarTodo()
{
    QString t;
    // Keys 1 and 3 give "SNS": the gap stays "N", and the padding below brings the text to 99.
    for (int i = 1; i <= qMin(m_maxima, 99); ++i) t += m_nombres[i].isEmpty() ? QLatin1Char('N') : QLatin1Char('S');
    m_actual = t.leftJustified(99, QLatin1Char('N'));
}

void SeleccionAgrupadores::quitarTodo()
{
    m_actual = ninguno();
}

} // namespace kv::personnel
