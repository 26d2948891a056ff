// The C program model: every class, its lifecycle, associations, attributes,
// iterators and the metamodel tables.
#pragma once

#include "model/file_handle.h"
#include "model/metamodel.h"
#include "model/model_assoc.h"
#include "model/model_attr.h"
#include "model/model_classes.h"
#include "model/model_create.h"
#include "model/model_list.h"
#include "model/model_roles.h"
#include "model/model_traverse.h"
