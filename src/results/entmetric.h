// No run calls it: only its unit tests do.
// Metric values per component of the entity store, for the entities result
// writer. The store itself keeps none: install entmetric_record as its metric
// sink (entstore_set_metric_sink) to collect them.
#pragma once

#include <string>
#include <vector>

namespace fen {

struct EntComponent;

inline constexpr size_t EntMetricMax = 64;

struct EntMetricValue {
    std::string metric;
    float value;
};

// A metric sink: keeps the first 64 values of each component.
void entmetric_record(EntComponent* component, const char* metric, float value, void* data);
// In the order recorded; empty for a component without values.
const std::vector<EntMetricValue>& entmetric_values(const EntComponent* component);
void entmetric_clear();

} // namespace fen
