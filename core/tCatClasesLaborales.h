#pragma once
// Labour classes of [INSTALACION DE CLASES LABORALES] with their vacation table: 60 slots of 10
// characters, slot n for n years of service, each "days,premium".
#include <QHash>
#include <QString>
#include <QVariant>

class tCatClasesLaborales {
public:
    bool Leer();
    // The slot of years of service of a class. Years are held to 1..60 and the caller's variable
    // keeps the held value. Option 0 the slot without blanks (text), 1 the days (the number before
    // the first comma, or the whole slot when there is none or it stands first), 2 the value
    // after the first comma (0 when there is none); any other option an empty value.
    QVariant IPVDIAS(int clase, int& anios, int opcion) const;
    // The days granted for that many years (option 1).
    double diasVacaciones(int clase, int anios) const;
    QString nombre(int clase) const { return m_clases.value(clase).nombre; }
    bool existe(int clase) const { return m_clases.contains(clase); }
    // Makes the class current when it is loaded; true then.
    bool Existe(int clase)
    {
        m_actual = m_clases.contains(clase) ? clase : -1;
        return m_actual >= 0;
    }
    // Employee type (IDTIPO) of the current class; 0 when none is current.
    int TIPOEMPLEADO() const { return m_actual >= 0 ? m_clases.value(m_actual).tipo : 0; }

    static constexpr int kSlots = 60;
    static constexpr int kAncho = 10;

private:
    struct Clase {
        QString nombre;
        QString dias; // 600 characters
        int tipo = 0;
    };
    QHash<int, Clase> m_clases;
    int m_actual = -1;
};
