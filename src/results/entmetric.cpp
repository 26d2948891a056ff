/*
 * Keeps metric values in one map keyed by component address, which entmetric_record fills and
 * entmetric_clear empties.
 */
#include "results/entmetric.h"

#include <unordered_map>

namespace fen {

namespace {

std::unordered_map<const EntComponent*, std::vector<EntMetricValue>> recorded;

} // namespace

void entmetric_record(EntComponent* component, const char* metric, float value, void*) {
    if (!component || !metric) return;
    std::vector<EntMetricValue>& values = recorded[component];
    // A 65th value is dropped without a report.
    if (values.size() < EntMetricMax) values.push_back({metric, value});
}

const std::vector<EntMetricValue>& entmetric_values(const EntComponent* component) {
    // One shared empty vector gives a valid reference without adding a map entry for the
    // component.
    static const std::vector<EntMetricValue> none;
    auto found = recorded.find(component);
    return found == recorded.end() ? none : found->second;
}

void entmetric_clear() {
    recorded.clear();
}

} // namespace fen
