#pragma once
// The users of [USUARIOS DERECHOS] (ids 0 to 99) by id.
#include <QString>
#include <array>

class tCacheUsuarios {
public:
    static constexpr int kMaxId = 99;
    bool Leer();
    // Makes a user current: id 0 gives false and keeps the current user; the last hit answers
    // at once; an id the cache does not hold clears the current user and gives false.
    bool Buscar(long usuario);

    long USUARIO_ID = 0;
    QString Nombre;
    bool CPRODCAP = false;
    bool CAPTURA_PROD = false; // the CPRODCAP right
    bool APLICAGENERAL = false;
    int TIPO = 0;

private:
    struct Entrada {
        bool existe = false;
        QString nombre;
        bool cprodcap = false, aplicaGeneral = false;
        int tipo = 0;
    };
    std::array<Entrada, kMaxId + 1> m_rows{};
    long m_last = -1;
};
