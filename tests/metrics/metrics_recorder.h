// Records what the entity store's metric sink receives, per component.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "metrics/entstore.h"

namespace fen::test {

struct RecordedMetric {
    std::string component;
    uint32_t component_id;
    std::string metric;
    float value;
};

class MetricRecorder {
public:
    MetricRecorder() { entstore_set_metric_sink(&MetricRecorder::sink, this); }
    ~MetricRecorder() { entstore_set_metric_sink(nullptr, nullptr); }
    MetricRecorder(const MetricRecorder&) = delete;
    MetricRecorder& operator=(const MetricRecorder&) = delete;

    std::vector<RecordedMetric> rows;

    // The keys published for a component, in order.
    std::vector<std::string> keys_of(const std::string& component) const {
        std::vector<std::string> keys;
        for (const RecordedMetric& row : rows)
            if (row.component == component) keys.push_back(row.metric);
        return keys;
    }
    // Metric name to value for a component (-1 when a key was not published).
    std::map<std::string, float> values_of(const std::string& component) const {
        std::map<std::string, float> values;
        for (const RecordedMetric& row : rows)
            if (row.component == component) values[row.metric] = row.value;
        return values;
    }
    float value(const std::string& component, const std::string& metric) const {
        auto values = values_of(component);
        auto found = values.find(metric);
        return found == values.end() ? -1.0f : found->second;
    }

private:
    static void sink(EntComponent* component, const char* metric, float value, void* data) {
        static_cast<MetricRecorder*>(data)->rows.push_back({component->name, component->id, metric, value});
    }
};

} // namespace fen::test
