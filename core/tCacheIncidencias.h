#pragma once
// The incidence kinds of [CATALOGO MOVIMIENTOS] by key (0 to 300).
#include <QString>
#include <array>

class tCacheIncidencias {
public:
    static constexpr int kMaxClave = 300;
    struct Entrada {
        int Clave = 0;
        QString Nombre;
        long Nomina = 0;        // payroll concept
        qint16 TIPOMOV = 0;
        int CONSEP = 0;
        int NVECES = 0;
        bool UNIDADESHORA = false;
        QString NOMBRECORTO;
        int FORMACALC = 0;
        QString VALOR;          // default value (a number as text)
        bool CONSUMESALDO = false;
    };

    // Loads every kind; a key above 300 stops the load and is reported. False on failure.
    bool Leer();
    // Clears the current kind; loads the table when the key's entry is empty; true when the kind
    // exists (key above 0) and is now current.
    bool Buscar(int clave);
    int maxClave() const { return m_max; }

    // Current kind.
    int Clave = 0;
    QString Nombre;
    long Nomina = 0;
    qint16 TIPOMOV = 0;
    int CONSEP = 0;
    int NVECES = 0;
    bool UNIDADESHORA = false;
    QString NOMBRECORTO;
    int FORMACALC = 0;
    QString VALOR;
    bool CONSUMESALDO = false;

private:
    void actual(const Entrada& e);
    std::array<Entrada, kMaxClave + 1> m_rows{};
    int m_max = 0;
};
