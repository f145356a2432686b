#pragma once
// The lateness permit catalogue held in memory: minutes each permit kind allows at each punch.
#include <QString>
#include <array>

class tCacheCatPermisos {
public:
    void Leer();
    bool Buscar(int p_iPermisos);
    void Inicializa();

    int Per_Cve = 0;
    QString Per_Desc;
    int Per_MinE1 = 0, Per_MinE2 = 0, Per_MinS1 = 0, Per_MinS2 = 0;
    int p_iPermisos = 0;
    int m_iPerMax = 0;

private:
    struct Permiso {
        int cve = 0;
        QString desc;
        int e1 = 0, e2 = 0, s1 = 0, s2 = 0;
    };
    std::array<Permiso, 100> m_tabla{};
    int m_filas = 0;
};
