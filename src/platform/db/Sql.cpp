/*
 * Keeps a process-wide list of live Sql objects under one mutex: construction adds the object,
 * destruction removes it, and all() returns a copy taken under the lock.
 */
#include "Sql.h"

#include <algorithm>
#include <mutex>

namespace db {

namespace {
// Statics inside functions exist on first use, so namespace-scope Sql constructors can reach them
// whatever the order.
std::mutex& mutex()
{
    static std::mutex m;
    return m;
}
std::vector<const Sql*>& registry()
{
    static std::vector<const Sql*> r;
    return r;
}
} // namespace

Sql::Sql(const char* id, std::initializer_list<const char*> lines) : id_(id), lines_(lines)
{
    std::lock_guard lock(mutex());
    registry().push_back(this);
}

Sql::~Sql()
{
    std::lock_guard lock(mutex());
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

QStringList Sql::lines() const
{
    QStringList out;
    out.reserve(qsizetype(lines_.size()));
    for (const char* l : lines_)
        out << QString::fromUtf8(l);
    return out;
}

std::vector<const Sql*> Sql::all()
{
    std::lock_guard lock(mutex());
    return registry();
}

} // namespace db
