#pragma once
// While the console's statement runs, its window keeps answering and "Cancelar" reaches the
// engine: the console's connection hands the thread back between the engine's steps (SQLite) or
// while the server works (PostgreSQL), the window's events are handed out there, and a cancel
// asks the engine to stop the statement. No second thread: the connection stays on the one that
// opened it, and the statement's transaction with it.
#include <atomic>

class nConnection;

namespace kv::maintenance {

class SentenciaEnCurso {
public:
    // For as long as it lives; cancelar may be null (nothing stops the statement then).
    SentenciaEnCurso(nConnection& cnn, const std::atomic<bool>* cancelar);
    ~SentenciaEnCurso();
    SentenciaEnCurso(const SentenciaEnCurso&) = delete;
    SentenciaEnCurso& operator=(const SentenciaEnCurso&) = delete;

    // The engine was asked to stop the statement.
    bool detenida() const;

private:
    nConnection& m_cnn;
};

} // namespace kv::maintenance
