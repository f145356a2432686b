#pragma once
// The employee search behind "Localizar empleados": by RFC, CURP or IMSS number (prefix) or by
// the words of the name, always within the employees the session user may handle. The typed
// text reaches the statement only as a bound value, its LIKE wildcards taken literally.
#include <QList>
#include <QString>

namespace kv::personnel {

class LocalizaEmpleados {
public:
    enum Modo { RFC = 0, CURP = 1, IMSS = 2, Nombre = 3 };

    // A result row as the grid shows it: number, name, then the mode's three identifiers
    // (RFC, CURP, IMSS for RFC and name modes; CURP, RFC, IMSS; IMSS, RFC, CURP).
    struct Fila {
        long numero = 0;
        QString nombre, col3, col4, col5;
    };

    // Modes 0-2: the identifier starts with the text as typed. Mode 3: the name holds each of
    // the first three words of the text, anywhere and in any order; no word lists everyone.
    // Ordered by the mode's column. ok is false when the read failed (reported).
    static QList<Fila> Buscar(int modo, const QString& texto, bool* ok = nullptr);
    // The header of column 3 for a mode ("" for the name mode, whose column 3 is hidden).
    static QString encabezado(int modo);
    // RFC, CURP and IMSS of a row, whatever the mode's column order.
    static void identificadores(int modo, const Fila& f, QString& rfc, QString& curp, QString& imss);

    // The search mode last used in the company (setting EMP_LOCAL); 0 when missing or unusable.
    static int modoGuardado();
    static void guardarModo(int modo);

    // A text matched literally by LIKE ... ESCAPE '!'.
    static QString literalLike(const QString& texto);
};

} // namespace kv::personnel
