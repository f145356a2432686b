#pragma once
// In-memory copy of [CATALOGO PUESTOS] (positions).
#include <QList>
#include <QString>

class tCachePuestos {
public:
    struct Entrada {
        long CVEID = 0;
        QString ISHDESC;
        QString PTURNOS;
        bool PDESCVARIABLE = false;
        bool PDESCFLOTANTE = false;
        QString PDIADESC;   // 7 "S"/"N" characters, Monday first
    };

    bool Leer();
    // Finds the position and makes it current; with mostrarMensaje a missing one is reported.
    bool Buscar(long puesto, bool mostrarMensaje = false);
    int count() const { return int(m_rows.size()); }
    const QList<Entrada>& entradas() const { return m_rows; }

    long m_CVEID = 0;
    QString m_ISHDESC;
    QString m_PTURNOS;
    QString m_PDIADESC;
    bool m_PDESCVARIABLE = false;
    bool m_PDESCFLOTANTE = false;

private:
    QList<Entrada> m_rows;
};
