#pragma once
// Reader of the additional data of one employee, [CATALOGO EMPLEADOS DATOS ADICIONALES].
#include <QString>

class tbEmpleadosAD {
public:
    // Reads the employee's row into the members, or clears them when there is none. True when a
    // row was read.
    bool Buscar(long empleado);
    void Limpiar() { *this = tbEmpleadosAD(); }

    long ANTRAB = 0;
    QString ATALL1, ATALL2, ATALL3;
    QString EdoCivil, TEL;
    QString ABENN1, ABENN2, ABENN3, ABENN4, ABENN5;
    double ABENP1 = 0, ABENP2 = 0, ABENP3 = 0, ABENP4 = 0, ABENP5 = 0;
    QString AMUNI, APADRE, DISPON1, AMADRE, DISPON2;
    int Via = 0;
    QString ACALLE, Numero, ACOL, Municipio, APOB;
    int Estado = 0;
    QString ACODP;
    int TIPOVIVIENDA = 0;
    QString Piso, DEPARTAMENTO;
};
