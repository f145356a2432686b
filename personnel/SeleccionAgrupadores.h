#pragma once
// A set of employee groupers kept as a text of "S"/"N", character k for grouper key k (1..99):
// what "Selección de agrupadores" edits. Window-free, so that the rules are tested directly.
#include <QList>
#include <QString>

namespace kv::personnel {

class SeleccionAgrupadores {
public:
    struct Entrada {
        int clave = 0;
        QString nombre;
    };

    // Reads the grouper catalogue; false when it is empty. Keys above 99 are left out, with a
    // warning; the highest key is the catalogue's last.
    bool Leer();
    // The catalogue as given (tests, callers that hold it already).
    void setCatalogo(const QList<Entrada>& grupos);

    void iniciar(const QString& seleccion);
    const QString& inicial() const { return m_inicial; }
    const QString& actual() const { return m_actual; }
    bool modificado() const { return m_actual != m_inicial; }

    // The chosen and the other groupers in key order, after the text is made whole: a blank
    // text, or one that marks no grouper of the catalogue, becomes 99 "N".
    void listas(QList<Entrada>& elegidos, QList<Entrada>& otros);
    // Marks / unmarks one key; a text shorter than the key is first filled with "N".
    void agregar(int clave);
    void quitar(int clave);
    void agregarTodo();
    void quitarTodo();
    // Back to the text given.
    void restaurar() { m_actual = m_inicial; }

    static QString ninguno() { return QString(99, QLatin1Char('N')); }

private:
    void marcar(int clave, QChar valor);

    QString m_nombres[100]; // by key 1..99
    int m_maxima = 0;       // the catalogue's highest key
    QString m_inicial, m_actual;
};

} // namespace kv::personnel
